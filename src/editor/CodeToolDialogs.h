#pragma once

#include <QString>

#include <functional>

namespace editor {

// The questions and messages of the editor's code tools. The program uses the platform
// dialogs (platform()); a test or another host may answer them itself.
struct CodeToolDialogs {
    // The platform message: one text, one OK button.
    std::function<void(const QString &text)> message;
    // The data type picker; false when cancelled.
    std::function<bool(QString &typeName)> chooseType;
    // The platform input box: the edited text, or `defaultValue` when cancelled.
    std::function<QString(const QString &caption, const QString &prompt, const QString &defaultValue)> inputBox;

    static const CodeToolDialogs &platform();
};

} // namespace editor
