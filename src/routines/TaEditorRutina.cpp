#include "TaEditorRutina.h"

#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "db/SqlLexer.h"
#include "db/SqlText.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/WaitCursor.h"

#include <QAction>
#include <QGroupBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace routines {

namespace {

const QString kEspera = QStringLiteral("Espere por favor");

} // namespace

QString TaEditorRutina::fColumnaCreate(const QString &tipo)
{
    if (tipo == QLatin1String("PROCEDURE"))
        return QStringLiteral("Create Procedure");
    if (tipo == QLatin1String("FUNCTION"))
        return QStringLiteral("Create Function");
    if (tipo == QLatin1String("TRIGGER"))
        return QStringLiteral("SQL Original Statement");
    return QStringLiteral("Create Event");
}

namespace {

// The server's answers for an object that is not there.
bool esNoExiste(unsigned errno_)
{
    return errno_ == 1305 /* ER_SP_DOES_NOT_EXIST */ || errno_ == 1360 /* ER_TRG_DOES_NOT_EXIST */
           || errno_ == 1539 /* ER_EVENT_DOES_NOT_EXIST */;
}

} // namespace

TipoObjeto fTipoObjeto(TipoRutina tipo)
{
    switch (tipo) {
    case TipoRutina::Procedimiento:
        return TipoObjeto::Procedimiento;
    case TipoRutina::Funcion:
        return TipoObjeto::Funcion;
    case TipoRutina::Trigger:
        return TipoObjeto::Trigger;
    case TipoRutina::Evento:
        break;
    }
    return TipoObjeto::Evento;
}

TaEditorRutina::TaEditorRutina(TipoRutina tipo, QWidget *parent) : TaMdiEdicion(parent), m_tipo(tipo)
{
    RadioGroupLocal->setVisible(false);
}

TaEditorRutina::~TaEditorRutina() = default;

QAction *TaEditorRutina::fAccionGrabar(const QString &name, const QString &caption, const QString &hint)
{
    QAction *grabar = fAccion(name, caption, hint, QKeySequence(Qt::Key_F9));
    grabar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    pInsertarTrasReemplazar(grabar);
    connect(grabar, &QAction::triggered, this, [this] { db::pEjecutarSeguro([this] { pGrabar(); }); });
    return grabar;
}

void TaEditorRutina::pCrearReversiones(const QString &nombreInicial, const QString &captionInicial,
                                       const QString &hintInicial, const QString &hintActual)
{
    QAction *inicial = fAccion(nombreInicial, captionInicial, hintInicial);
    QAction *actual = fAccion(QStringLiteral("acActual"), QStringLiteral("Revertir"), hintActual);
    inicial->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    actual->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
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
            setWindowTitle(QString());
        } else {
            pCargar(nombre);
            setWindowTitle(nombre);
        }
        pBuscarNombreParaTab();
    });
}

QString TaEditorRutina::fTextoAEjecutar() const
{
    return m1->text();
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

QString TaEditorRutina::fValor(const QString &sql, const QString &columna)
{
    db::Query q(&d().cx);
    q.setSql(sql);
    dialogs::pAbrirConEspera(q, kEspera);
    return q.isEmpty() ? QString() : q.fieldByName(columna).asString();
}

QString TaEditorRutina::fUsuarioActual()
{
    return fValor(QStringLiteral("SELECT CONCAT('`', SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '`@`', "
                                 "SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '`') as usuario"),
                  QStringLiteral("usuario"));
}

QString TaEditorRutina::fNombreUsuarioActual()
{
    const QString usuario = fValor(QStringLiteral("select current_user() as usuario"), QStringLiteral("usuario"));
    return usuario.left(usuario.indexOf(QLatin1Char('@')));
}

std::optional<TaEditorRutina::Respaldo> TaEditorRutina::fRespaldoDelDrop(const QString &texto) const
{
    // The first statement of the text: DROP <kind> [IF EXISTS] name.
    std::vector<db::SqlToken> codigo;
    db::SqlLexer lexer(texto);
    for (db::SqlToken t; lexer.next(t) && codigo.size() < 8;) {
        if (t.kind == db::SqlTokenKind::Delimiter)
            break;
        if (t.isCode())
            codigo.push_back(t);
    }
    const auto palabra = [&](size_t i) {
        return i < codigo.size() ? QStringView(texto).mid(codigo[i].start, codigo[i].length).toString().toUpper()
                                 : QString();
    };
    if (palabra(0) != QLatin1String("DROP"))
        return std::nullopt;
    Respaldo r;
    r.tipo = palabra(1);
    if (r.tipo != QLatin1String("PROCEDURE") && r.tipo != QLatin1String("FUNCTION")
        && r.tipo != QLatin1String("TRIGGER") && r.tipo != QLatin1String("EVENT"))
        return std::nullopt;
    size_t i = 2;
    if (palabra(i) == QLatin1String("IF") && palabra(i + 1) == QLatin1String("EXISTS"))
        i += 2;
    if (i >= codigo.size())
        return std::nullopt;
    // The name as written, a qualified one included.
    qsizetype fin = codigo[i].end();
    const auto esNombre = [&](size_t k) {
        return codigo[k].kind == db::SqlTokenKind::Word || codigo[k].kind == db::SqlTokenKind::QuotedName;
    };
    if (!esNombre(i))
        return std::nullopt;
    for (size_t j = i + 1; j + 1 < codigo.size() && QStringView(texto).mid(codigo[j].start, 1) == u"." && esNombre(j + 1);
         j += 2)
        fin = codigo[j + 1].end();
    r.nombre = texto.mid(codigo[i].start, fin - codigo[i].start);
    try {
        r.create = fValor(QStringLiteral("SHOW CREATE ") + r.tipo + QLatin1Char(' ') + r.nombre, fColumnaCreate(r.tipo));
    } catch (const db::DbError &e) {
        // A new object has nothing to keep; any other failure is the save's to meet.
        if (!esNoExiste(e.errorNumber()))
            throw;
        return std::nullopt;
    }
    if (r.create.isEmpty())
        return std::nullopt;
    return r;
}

bool TaEditorRutina::fExisteObjeto(const Respaldo &r) const
{
    try {
        fValor(QStringLiteral("SHOW CREATE ") + r.tipo + QLatin1Char(' ') + r.nombre, fColumnaCreate(r.tipo));
        return true;
    } catch (const db::DbError &e) {
        if (esNoExiste(e.errorNumber()))
            return false;
        throw;
    }
}

void TaEditorRutina::pRestaurar(const Respaldo &r)
{
    const QString error = logPanel()->text();
    try {
        if (fExisteObjeto(r))
            return;
        dialogs::pEjecutarConEspera(d().cx, kEspera, [&r](db::Connection &c) { c.execute(r.create); });
        pIngresarLog(error + QStringLiteral("\nse restauró la versión anterior"), false);
    } catch (const db::DbError &e) {
        pIngresarLog(error + QStringLiteral("\nNo se pudo restaurar la versión anterior: ") + e.message(), false);
    }
}

void TaEditorRutina::pGrabar()
{
    if (!forms::fResolverTransaccion(d().sesion, this))
        return;
    const dialogs::CursorDeEspera cursor;
    if (m_tipo == TipoRutina::Procedimiento)
        pLimpiarLogs();
    const QString texto = m1->text();
    const std::optional<Respaldo> respaldo = fRespaldoDelDrop(texto);
    const bool exito = fEjecutarComoScript(true);
    if (m_tipo == TipoRutina::Procedimiento || m_tipo == TipoRutina::Funcion)
        lvsProcActual = Td::fLineas(texto);
    if (!exito && respaldo)
        pRestaurar(*respaldo);
    pTrasGrabar();
    if (exito)
        pNotificarCambio();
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
    Td &datos = d();
    db::fConContexto(QStringLiteral("al recargar la lista tras grabar ") + nombre, [&] {
        datos.catalogo.pNotificar({fTipoObjeto(m_tipo), TipoCambio::Modificado, nombre, {}});
    });
}

} // namespace routines
