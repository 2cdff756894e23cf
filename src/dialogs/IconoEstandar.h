#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace dialogs {

// The style's standard icon for `pixmap`, made once per style and shared afterwards: the
// style builds each one from image files, which costs a window with a dozen of them
// several milliseconds every time it opens.
QIcon fIconoEstandar(const QWidget *widget, QStyle::StandardPixmap pixmap);

} // namespace dialogs
