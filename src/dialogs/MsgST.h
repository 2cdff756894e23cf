#pragma once

#include "MsgSTBase.h"

namespace dialogs {

// The message box every caller creates.
class tMsgST : public tMsgSTBase {
    Q_OBJECT
public:
    using tMsgSTBase::tMsgSTBase;
};

// Each shows a new tMsgST modally and returns its modal result.
int fMsgST(const QString &texto, stDialogo tipo, const QString &info = QString());
int fMsgExito(const QString &texto, const QString &info = QString());
int fMsgError(const QString &texto, const QString &info = QString());
// 1 (mrOk) when the user accepted.
int fMsgPregunta(const QString &texto, const QString &info = QString());

} // namespace dialogs
