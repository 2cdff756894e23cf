#pragma once

#include <QtGlobal>

#include <atomic>

namespace grid {

// Shared between an export pass on its own thread and the progress form on the GUI thread:
// the rows written so far, and the user's request to stop.
struct GridExportProgress {
    std::atomic<qint64> done{0};
    std::atomic<bool> cancelled{false};

    // Passes look at these every so many rows, not at every cell.
    static constexpr int Step = 1024;
};

} // namespace grid
