#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace sqlgen {

// One named value for a statement of the builder; the key carries no leading colon.
struct TParam {
    QString Key;
    QVariant Value;
};

using TParams = QList<TParam>;

} // namespace sqlgen
