#pragma once

#include <QString>

namespace dialogs {

// Style words of the system message box: one button set, optionally one icon and the
// default button added to it.
enum SystemMessageFlag {
    mbOk = 0x00,
    mbOkCancel = 0x01,
    mbAbortRetryIgnore = 0x02,
    mbYesNoCancel = 0x03,
    mbYesNo = 0x04,
    mbRetryCancel = 0x05,
    mbIconError = 0x10,
    mbIconQuestion = 0x20,
    mbIconWarning = 0x30,
    mbIconInformation = 0x40,
    mbDefButton2 = 0x100,
    mbDefButton3 = 0x200
};

// The caption of the system boxes: the application name the program set, "Brenlo Admin"
// when it set none.
QString applicationTitle();

// The platform's message box with the application title as caption. Returns the code of the
// pressed button (the ModalResult numbers: 1 OK, 2 Cancel, 6 Yes, 7 No ...). Esc and the
// close box answer Cancel where there is one, OK on a box with OK alone, and are refused
// on Yes/No and Abort/Retry/Ignore boxes.
int fMsgSistema(const QString &text, int flags);

// The platform's plain message: the text, one OK button, the application title as caption.
void showMessage(const QString &text);

// A message with the information icon and one OK button.
void showInformation(const QString &text);

} // namespace dialogs
