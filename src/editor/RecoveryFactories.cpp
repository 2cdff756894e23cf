#include "RecoveryFactories.h"

#include <QHash>

namespace editor {

namespace {

QHash<QString, RecoveryFactory> &fFabricas()
{
    static QHash<QString, RecoveryFactory> factories;
    return factories;
}

} // namespace

void registerRecoveryFactory(const QString &kind, RecoveryFactory make)
{
    fFabricas().insert(kind, std::move(make));
}

bool hasRecoveryFactory(const QString &kind)
{
    return fFabricas().contains(kind);
}

RecoveryFactory recoveryFactory(const QString &kind)
{
    return fFabricas().value(kind);
}

} // namespace editor
