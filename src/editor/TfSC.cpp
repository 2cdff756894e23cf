#include "TfSC.h"

#include "LogPanel.h"
#include "RecoveryFactories.h"
#include "SqlEditor.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace editor {

namespace {

// Texts recovered from a script window, and "Ejecutar como Script", open in a script window.
const bool registrada = [] {
    registerRecoveryFactory(QStringLiteral("TfSC"), [] { return new TfSC; });
    return true;
}();

// The hourglass for as long as the run lasts, whatever way it ends.
class CursorDeEspera {
public:
    CursorDeEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorDeEspera() { QApplication::restoreOverrideCursor(); }
    CursorDeEspera(const CursorDeEspera &) = delete;
    CursorDeEspera &operator=(const CursorDeEspera &) = delete;
};

} // namespace

TfSC::TfSC(QWidget *parent) : TaMdiEdicion(parent)
{
    (void)registrada;
    FormCreate();
}

TfSC::~TfSC() = default;

void TfSC::FormCreate()
{
    setWindowTitle(QStringLiteral("Scripts SQL"));
    RadioGroupLocal->setVisible(false);

    acEjecutarScript = fAccion(QStringLiteral("acEjecutarScript"), QString(), QStringLiteral("EJECUTAR SCRIPT"),
                               QKeySequence(Qt::Key_F9));
    acEjecutarScript->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // On the toolbar right after the find-and-replace button.
    const QList<QAction *> items = tbLocal->actions();
    QAction *siguiente = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        if (tbLocal->widgetForAction(items.at(i)) == tbfindandreplace && i + 1 < items.size()) {
            siguiente = items.at(i + 1);
            break;
        }
    }
    if (siguiente)
        tbLocal->insertAction(siguiente, acEjecutarScript);
    else
        tbLocal->addAction(acEjecutarScript);
    connect(acEjecutarScript, &QAction::triggered, this, &TfSC::acEjecutarScriptExecute);
}

void TfSC::acEjecutarScriptExecute()
{
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea ejecutar el SCRIPT, no hay retorno ..."),
                             dialogs::mbOkCancel)
        != dialogs::mrOk)
        return;
    pEjecutarScript();
}

void TfSC::pEjecutarScript()
{
    const CursorDeEspera cursor;
    // The runner works on another thread, where the log cannot be touched: what it reports is
    // kept and told to the window's handlers afterwards. The log holds one entry, so the last
    // statement run, or the failing one, is all it needs.
    struct Resultado {
        QString ultima;
        bool alguna = false;
        std::optional<db::DbError> error;
        QString fallida;
    };
    fEjecutarTexto(
        [this](const QString &sql) {
            Resultado r;
            const auto afterExecute = SC.afterExecute;
            const auto onError = SC.onError;
            SC.afterExecute = [&r](const QString &statement) {
                r.ultima = statement;
                r.alguna = true;
            };
            SC.onError = [&r](const db::DbError &error, const QString &statement, db::ScriptErrorAction &action) {
                r.error = error;
                r.fallida = statement;
                action = db::ScriptErrorAction::Abort;
            };
            SC.setSql(sql);
            std::exception_ptr falla;
            try {
                dialogs::pEjecutarConEspera(*SC.connection(), QStringLiteral("Espere por favor"),
                                            [this](db::Connection &) { SC.execute(); });
            } catch (const db::DbError &) {
                falla = std::current_exception();
            }
            SC.afterExecute = afterExecute;
            SC.onError = onError;
            // The text can be large: the runner does not keep it once the run is over.
            SC.setSql(QString());
            if (falla)
                std::rethrow_exception(falla);

            if (r.error) {
                db::ScriptErrorAction action = db::ScriptErrorAction::Abort;
                SCError(*r.error, r.fallida, action);
                const QString interrumpida = fLineaInterrumpida(*r.error, r.fallida);
                if (!interrumpida.isEmpty())
                    pIngresarLog(QStringLiteral("ERROR: \n") + r.error->message() + interrumpida, false);
            } else if (r.alguna) {
                SCAfterExecute(r.ultima);
            }
            // A failing statement was reported: the history, keywords and file steps follow
            // all the same.
            return true;
        },
        false, SC.delimiter());
}

TfSC *pAbrirScript(const QString &text)
{
    auto *ventana = new TfSC;
    ventana->m1->setText(text);
    ventana->pMarcarComoGuardado();
    ventana->show();
    return ventana;
}

} // namespace editor
