#pragma once

#include <QString>

namespace dialogs {

// The platform's one-line prompt: a caption, a prompt and one edit field holding `value`.
// On OK stores the edited text in `value` and returns true; otherwise leaves it untouched.
bool inputQuery(const QString &caption, const QString &prompt, QString &value);

// The same prompt answering the edited text, or `defaultValue` when cancelled.
QString inputBox(const QString &caption, const QString &prompt, const QString &defaultValue);

} // namespace dialogs
