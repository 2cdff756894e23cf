#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace grid {

struct GridExportProgress;

// Runs an export pass on its own thread while the GUI thread keeps painting and shows the
// progress form, application-modal, with the rows done out of `total`; its "Cancelar"
// sets the pass's cancel flag. Returns what the pass returns (false: cancelled). A
// db::DbError of the pass is raised here, on the GUI thread; any other failure becomes
// one. The pass must not touch widgets.
class GridExportRunner {
public:
    using Pass = std::function<bool(GridExportProgress &)>;

    static bool run(QWidget *parent, qint64 total, const Pass &pass);
};

} // namespace grid
