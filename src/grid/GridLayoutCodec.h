#pragma once

#include "GridLayoutColumn.h"

#include <QByteArray>
#include <QList>

namespace grid {

// The columns file of a grid layout: a JSON document with a format marker and version,
// then one object per column in the order the user sees them. Reading checks the whole
// document before handing anything back, so a damaged, truncated or foreign file gives
// nothing rather than part of a layout.
class GridLayoutCodec {
public:
    static constexpr int Version = 1;

    static QByteArray encode(const QList<GridLayoutColumn> &columns);
    // False, with the reason, when the bytes are not a columns file this version reads.
    static bool decode(const QByteArray &bytes, QList<GridLayoutColumn> &columns, QString *reason = nullptr);
};

} // namespace grid
