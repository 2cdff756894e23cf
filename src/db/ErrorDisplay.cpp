#include "ErrorDisplay.h"

#include <QDebug>

namespace db {

namespace {
ErrorDisplay &display()
{
    static ErrorDisplay current = [](const DbError &e) { qWarning().noquote() << e.message(); };
    return current;
}
} // namespace

void setErrorDisplay(ErrorDisplay d)
{
    display() = std::move(d);
}

void showError(const DbError &error)
{
    if (display())
        display()(error);
}

} // namespace db
