#pragma once

#include <functional>

namespace dialogs {

// A short tone of the given pitch and length. The default sounds the platform's bell, which
// is silent where the platform has no sound; it never fails.
using BeepHandler = std::function<void(int hertz, int milliseconds)>;

void beep(int hertz, int milliseconds);

// Replaces the tone (tests record it instead). An empty handler restores the default.
// Returns the handler that was installed before.
BeepHandler setBeepHandler(BeepHandler handler);

} // namespace dialogs
