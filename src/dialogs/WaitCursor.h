#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace dialogs {

// The hourglass (or another busy cursor) for a scope, undone however the scope ends;
// restore() ends it early, for a message shown before the scope is left.
class CursorDeEspera {
public:
    explicit CursorDeEspera(Qt::CursorShape forma = Qt::WaitCursor)
    {
        QGuiApplication::setOverrideCursor(QCursor(forma));
    }
    ~CursorDeEspera() { restore(); }
    CursorDeEspera(const CursorDeEspera &) = delete;
    CursorDeEspera &operator=(const CursorDeEspera &) = delete;

    void restore()
    {
        if (m_activo)
            QGuiApplication::restoreOverrideCursor();
        m_activo = false;
    }

private:
    bool m_activo = true;
};

} // namespace dialogs
