#pragma once

namespace dialogs {

// The modal results every dialog of the program returns. They keep the classic numbers
// (the same as the system message box's button codes) because callers compare with them.
enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

} // namespace dialogs
