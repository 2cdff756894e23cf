#include "TaEditorRutina.h"
#include "PlantillasRutina.h"

#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "db/SqlLexer.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/IconoEstandar.h"
#include "dialogs/ModalResult.h"
#include "dialogs/MsgST.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/WaitCursor.h"
#include "dialogs/TextoEspera.h"

#include "GrabacionObjeto.h"
#include "TextoDdl.h"

#include <QAction>
#include <QGroupBox>
#include <QStyle>
#include <QToolBar>
#include <QScopeGuard>
#include <QToolButton>

namespace routines {

QString TaEditorRutina::fColumnaCreate(const QString &tipo)
{
    return routines::fColumnaCreate(tipo);
}

QString fPalabraTipo(TipoObjeto tipo)
{
    switch (tipo) {
    case TipoObjeto::Procedimiento:
        return QStringLiteral("PROCEDURE");
    case TipoObjeto::Funcion:
        return QStringLiteral("FUNCTION");
    case TipoObjeto::Trigger:
        return QStringLiteral("TRIGGER");
    default:
        break;
    }
    return QStringLiteral("EVENT");
}

TaEditorRutina::TaEditorRutina(Td &datos, TipoObjeto tipo, QWidget *parent) : TaMdiEdicion(datos, parent), m_tipo(tipo)
{
    RadioGroupLocal->setVisible(false);
    connect(acRecargarDatos, &QAction::triggered, this, [this] { db::pEjecutarSeguro([this] { pRecargar(); }); });
}

TaEditorRutina::~TaEditorRutina() = default;

QAction *TaEditorRutina::fAccionGrabar(const QString &name, const QString &caption, const QString &hint)
{
    QAction *grabar = fAccion(name, caption, hint, QKeySequence(Qt::Key_F9));
    grabar->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_DialogSaveButton));
    pInsertarTrasReemplazar(grabar);
    connect(grabar, &QAction::triggered, this, [this] { db::pEjecutarSeguro([this] { pGrabar(); }); });
    return grabar;
}

void TaEditorRutina::pCrearReversiones(const QString &nombreInicial, const QString &captionInicial,
                                       const QString &hintInicial, const QString &hintActual)
{
    QAction *inicial = fAccion(nombreInicial, captionInicial, hintInicial);
    QAction *actual = fAccion(QStringLiteral("acActual"), QStringLiteral("Revertir"), hintActual);
    inicial->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_MediaSkipBackward));
    actual->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_MediaSeekBackward));
    tbLocal->addSeparator();
    tbLocal->addAction(inicial);
    tbLocal->addAction(actual);
    // Before a load or a save filled a snapshot, reverting leaves the text as it is.
    connect(inicial, &QAction::triggered, this, [this] {
        if (!lvsProcAnterior.isEmpty())
            m1->setText(lvsProcAnterior.join(QLatin1Char('\n')));
    });
    connect(actual, &QAction::triggered, this, [this] {
        if (!lvsProcActual.isEmpty())
            m1->setText(lvsProcActual.join(QLatin1Char('\n')));
    });
}

void TaEditorRutina::init(const QString &ADatos)
{
    const QString nombre = ADatos.trimmed();
    FADatos = nombre;
    db::pEjecutarSeguro([this, &nombre] {
        if (nombre.isEmpty()) {
            m1->setText(fPlantilla());
            pMarcarComoGuardado();
            m_textoCargado = m1->text();
            setWindowTitle(QString());
        } else {
            pCargar(nombre);
            pRecordarObjeto(nombre);
            pRecordarLineasCargadas();
            setWindowTitle(nombre);
        }
        pBuscarNombreParaTab();
    });
}

void TaEditorRutina::pRecargar()
{
    // What the last load or successful save left in the editor is on the server already.
    if (m1->text() != m_textoCargado
        && dialogs::fMsgPregunta(QStringLiteral("El texto tiene cambios sin grabar. ¿Desea descartarlos y recargar?"))
               != dialogs::mrOk)
        return;
    if (FADatos.isEmpty()) {
        m1->setText(fPlantilla());
        pMarcarComoGuardado();
        m_cargado.reset();
        m_textoCargado = m1->text();
        pRecordarLineas(QString());
        return;
    }
    pCargar(FADatos);
    pRecordarObjeto(FADatos);
    pRecordarLineasCargadas();
    setWindowTitle(FADatos);
    pBuscarNombreParaTab();
}

void TaEditorRutina::pRecordarObjeto(const QString &nombre)
{
    const QString tipo = fPalabraTipo(m_tipo);
    m_cargado = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(),
                                            [&](db::Connection &c) { return fLeerAjustes(c, tipo, nombre); });
    m_textoCargado = m1->text();
}

void TaEditorRutina::pRecordarLineas(const QString &origen)
{
    m_mostradas = Td::fLineas(m1->text());
    m_originales = fLineasConSalto(origen);
    if (origen.isNull() || m_mostradas.size() != m_originales.size()) {
        m_mostradas.clear();
        m_originales.clear();
    }
}

void TaEditorRutina::pRecordarLineasCargadas()
{
    // The procedure and function texts are the DROP line, a blank one, the CREATE with ";"
    // and a blank line (Td::fExtraerST): their lines follow the server's one for one.
    // The trigger and event texts are built anew and follow no text line by line.
    if (!m_cargado || (m_tipo != TipoObjeto::Procedimiento && m_tipo != TipoObjeto::Funcion)) {
        pRecordarLineas(QString());
        return;
    }
    pRecordarLineas(Td::fLineas(m1->text()).value(0) + QStringLiteral("\n \n") + m_cargado->create
                    + QStringLiteral(";\n "));
}

QString TaEditorRutina::fTextoAEjecutar() const
{
    return m_textoAEjecutar.isNull() ? m1->text() : m_textoAEjecutar;
}

void TaEditorRutina::pPonerLineas(const QStringList &lineas)
{
    m1->setText(lineas.join(QLatin1Char('\n')));
    pMarcarComoGuardado();
}

void TaEditorRutina::pTomarInstantaneas()
{
    lvsProcAnterior = Td::fLineas(m1->text());
    lvsProcActual = lvsProcAnterior;
}

QString TaEditorRutina::fValor(const QString &sql, const QString &columna) const
{
    db::Query q(&datos().cx);
    q.setSql(sql);
    dialogs::pAbrirConEspera(q, dialogs::fTextoEspera());
    return q.isEmpty() ? QString() : q.fieldByName(columna).asString();
}

namespace {

// The connected account, "user@host".
QString fCuentaActual(const TaEditorRutina &editor)
{
    return editor.fValor(QStringLiteral("select current_user() as usuario"), QStringLiteral("usuario"));
}

} // namespace

QString TaEditorRutina::fUsuarioActual() const
{
    return db::fCuentaCitada(fCuentaActual(*this));
}

QString TaEditorRutina::fNombreUsuarioActual() const
{
    // A user name may hold an "@"; the host never does.
    const QString cuenta = fCuentaActual(*this);
    return cuenta.left(cuenta.lastIndexOf(u'@'));
}

QString TaEditorRutina::fPlantilla() const
{
    // The trigger's template names no definer: nothing to ask the server.
    return fPlantillaRutina(m_tipo, m_tipo == TipoObjeto::Trigger ? QString() : fCuentaActual(*this));
}

void TaEditorRutina::pGrabar()
{
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    const dialogs::CursorDeEspera cursor;
    if (m_tipo == TipoObjeto::Procedimiento)
        pLimpiarLogs();
    const QString texto = m1->text();
    // An untouched text stands for the object as the server has it: that is what runs, not
    // the text as this editor shows it (keywords and line breaks rewritten).
    const bool sinCambios = m_cargado && texto == m_textoCargado;
    const QString aCorrer = sinCambios ? fTextoDelServidor(*m_cargado)
                                       : fConLineasOriginales(texto, m_mostradas, m_originales);
    const PlanGrabacion plan = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        return fPlanGrabacion(c, aCorrer, m_cargado, sinCambios ? OrigenCreate::Servidor : OrigenCreate::Usuario);
    });
    bool exito = false;
    QString nota;
    {
        m_textoAEjecutar = plan.texto;
        const auto olvidar = qScopeGuard([this] { m_textoAEjecutar = QString(); });
        nota = fEjecutarPlan(datos().cx, plan, [this] { return fEjecutarComoScript(true); }, exito);
    }
    if (!nota.isEmpty())
        pIngresarLog(logPanel()->text() + nota, false);
    if (m_tipo == TipoObjeto::Procedimiento || m_tipo == TipoObjeto::Funcion)
        lvsProcActual = Td::fLineas(texto);
    pTrasGrabar();
    if (exito) {
        // The saved object is what an unchanged text stands for from now on.
        const std::optional<CabeceraCreate> cab = fCabeceraCreate(plan.texto);
        if (cab && cab->tipo == fPalabraTipo(m_tipo))
            pRecordarObjeto(cab->nombre);
        // The keywords written in capitals after the run change no line's place: the lines
        // now shown stand for those just sent (or, unchanged, for the same as before).
        if (!sinCambios)
            pRecordarLineas(aCorrer);
        else if (Td::fLineas(m1->text()).size() == m_originales.size())
            m_mostradas = Td::fLineas(m1->text());
        pNotificarCambio();
    }
}

void TaEditorRutina::pTrasGrabar()
{
    ExtraerNombreYActualizarCaption();
    pBuscarNombreParaTab();
}

void TaEditorRutina::pNotificarCambio()
{
    QString nombre = db::fNombreRutinaCreada(m1->text());
    if (nombre.isEmpty())
        nombre = FADatos;
    Td &datos = this->datos();
    db::fConContexto(QStringLiteral("al recargar la lista tras grabar ") + nombre, [&] {
        datos.catalogo.pNotificar({m_tipo, TipoCambio::Modificado, nombre, {}});
    });
}

} // namespace routines
