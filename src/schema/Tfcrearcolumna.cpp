/*
 * Implements a dialog that writes an ALTER TABLE statement to add a column (ADD COLUMN) or restate
 * an existing one (CHANGE). The caller first calls pPrepararAlta or pPrepararCambio. showEvent
 * then sets `bIniciado`, and only after that does pConstruir rebuild `sql` and the read-only view
 * on each edit or focus change. For a change, fSentencia starts from the server's record in
 * `m_actual` and alters only the type, charset, auto_increment, ON UPDATE, default and CHECK parts
 * that the new choices affect. done() rebuilds the statement once more, runs it, and closes only
 * if it succeeded.
 */
#include "Tfcrearcolumna.h"

#include "TiposColumna.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/SqlNames.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

Tfcrearcolumna::Tfcrearcolumna(Td &datos, QWidget *parent)
    : Tadia2(parent), m_datos(datos)
{
    setWindowTitle(QStringLiteral("Crear / Modifficar Columna"));
    setObjectName(QStringLiteral("Tfcrearcolumna"));
    pCrearControles();
}

void Tfcrearcolumna::pCrearControles()
{
    editNombreTabla = new QLineEdit(pnlContenido);
    editNombreTabla->setObjectName(QStringLiteral("editNombreTabla"));
    editNombreTabla->setEnabled(false);
    editNombreColumna = new QLineEdit(pnlContenido);
    editNombreColumna->setObjectName(QStringLiteral("editNombreColumna"));

    listaTipos = new QListWidget(pnlContenido);
    listaTipos->setObjectName(QStringLiteral("listaTipos"));
    // The list stays sorted, so a type inserted later by pSeleccionarTipo takes its alphabetical
    // place, and item 0 is the alphabetically first type.
    listaTipos->setSortingEnabled(true);
    for (const oTipo &t : datos().oLTipos)
        listaTipos->addItem(t.nombreTipo);
    listaTipos->sortItems();

    // The size starts as "0", which fSentencia treats as "no size" when the type is INTEGER.
    editSize = new QLineEdit(QStringLiteral("0"), pnlContenido);
    editSize->setObjectName(QStringLiteral("editSize"));
    editDefault = new QComboBox(pnlContenido);
    editDefault->setObjectName(QStringLiteral("editDefault"));
    editDefault->setEditable(true);
    // Text typed into the default box is never added as a new item; only the box's edit text
    // carries it.
    editDefault->setInsertPolicy(QComboBox::NoInsert);
    editDefault->addItems(schema::fOpcionesDefecto());
    editDefault->setCurrentIndex(0);

    chincre = new QCheckBox(QStringLiteral("Autoincremento"), pnlContenido);
    chincre->setObjectName(QStringLiteral("chincre"));
    // The box is disabled, so it only shows whether the column being changed is auto-increment.
    chincre->setEnabled(false);

    msql = new QPlainTextEdit(pnlContenido);
    msql->setObjectName(QStringLiteral("msql"));
    msql->setReadOnly(true);

    auto *rejilla = new QGridLayout(pnlContenido);
    rejilla->addWidget(new QLabel(QStringLiteral("TABLA"), pnlContenido), 0, 0);
    rejilla->addWidget(editNombreTabla, 1, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre columna"), pnlContenido), 2, 0);
    rejilla->addWidget(editNombreColumna, 3, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Tamaño"), pnlContenido), 4, 0);
    rejilla->addWidget(editSize, 5, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Default"), pnlContenido), 6, 0);
    rejilla->addWidget(editDefault, 7, 0);
    rejilla->addWidget(chincre, 8, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo de columna"), pnlContenido), 0, 1);
    rejilla->addWidget(listaTipos, 1, 1, 8, 1);
    rejilla->addWidget(msql, 9, 0, 1, 2);
    rejilla->setRowStretch(9, 1);
    resize(560, 520);

    // Every change to what the statement is made of rebuilds it, and so does entering a
    // control, as the statement may be read while moving through the dialog.
    connect(editNombreColumna, &QLineEdit::textChanged, this, &Tfcrearcolumna::pConstruir);
    connect(editSize, &QLineEdit::textChanged, this, &Tfcrearcolumna::pConstruir);
    connect(editDefault, &QComboBox::editTextChanged, this, &Tfcrearcolumna::pConstruir);
    connect(listaTipos, &QListWidget::currentItemChanged, this, &Tfcrearcolumna::pConstruir);
    connect(listaTipos, &QListWidget::itemClicked, this, &Tfcrearcolumna::pConstruir);
    for (QWidget *w : {static_cast<QWidget *>(editNombreColumna), static_cast<QWidget *>(editSize),
                       static_cast<QWidget *>(editNombreTabla), static_cast<QWidget *>(listaTipos),
                       static_cast<QWidget *>(editDefault), static_cast<QWidget *>(chincre)})
        w->installEventFilter(this);
}

// Focus entering or leaving any filtered control rebuilds the statement. The event is then passed
// to the base, so nothing is consumed here.
bool Tfcrearcolumna::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
        pConstruir();
    return Tadia2::eventFilter(objeto, evento);
}

void Tfcrearcolumna::pPrepararAlta(const QString &tabla)
{
    // `bIniciado` is false, so the textChanged signals fired by the resets below do not build
    // anything until showEvent.
    bCrear = true;
    bIniciado = false;
    m_actual = {};
    editNombreTabla->setText(tabla);
    editNombreColumna->clear();
    editDefault->setCurrentIndex(0);
    // Selecting item 0 and then clearing the edit text leaves the default box empty.
    editDefault->setEditText(QString());
    chincre->setChecked(false);
    msql->clear();
}

void Tfcrearcolumna::pPrepararCambio(const QString &tabla, const schema::DefinicionColumna &actual)
{
    // Refused before anything is shown or sent.
    const QString motivo = schema::fMotivoSinCambio(actual);
    if (!motivo.isEmpty())
        throw db::DbError(motivo);
    bCrear = false;
    bIniciado = false;
    // The statement this dialog builds restates the column whole: what its record lacks is
    // read now, once, and the builder works from it.
    m_actual = dialogs::fEjecutarConEspera(datos().cx, QStringLiteral("Espere por favor"), [&](db::Connection &c) {
        return schema::fLeerDatosTabla(c, tabla, actual);
    });
    editNombreTabla->setText(tabla);
    editNombreColumna->setText(actual.nombre);
    // `snamecol` keeps the name the column has on the server, which the CHANGE clause needs as its
    // old name.
    snamecol = actual.nombre;
    const schema::TipoEnLista tipo = schema::fTipoEnLista(actual.tipo);
    pSeleccionarTipo(tipo.nombreTipo);
    editSize->setText(tipo.tamano);
    editDefault->setEditText(m_actual.fTextoDefecto());
    // This is captured after the box holds the restated default, so an untouched box leaves the
    // record's own default in place.
    m_defectoInicial = editDefault->currentText().trimmed();
    chincre->setChecked(actual.fEsAutoIncremento());
    msql->clear();
}

void Tfcrearcolumna::pSeleccionarTipo(const QString &nombreTipo)
{
    QList<QListWidgetItem *> hallados = listaTipos->findItems(nombreTipo, Qt::MatchExactly);
    // A type of the server the table does not list (UUID, INET6 ...) is offered as well, so
    // that a changed column keeps it.
    if (hallados.isEmpty() && !nombreTipo.isEmpty()) {
        listaTipos->addItem(nombreTipo);
        hallados = listaTipos->findItems(nombreTipo, Qt::MatchExactly);
    }
    if (!hallados.isEmpty())
        listaTipos->setCurrentItem(hallados.constFirst());
}

QString Tfcrearcolumna::fTipoSeleccionado() const
{
    // Only a selected current item counts. Otherwise a new column falls back to the alphabetically
    // first type, and a change gets an empty type, which keeps the record's type.
    if (QListWidgetItem *item = listaTipos->currentItem(); item && item->isSelected())
        return item->text();
    if (bCrear && listaTipos->count() > 0)
        return listaTipos->item(0)->text();
    return {};
}

void Tfcrearcolumna::showEvent(QShowEvent *event)
{
    Tadia2::showEvent(event);
    // A new column starts without a name or default each time the dialog is shown again.
    if (bCrear) {
        editNombreColumna->clear();
        editDefault->setEditText(QString());
        // For a new column, `snamecol` is left empty, matching the cleared name box.
        snamecol = editNombreColumna->text();
    }
    // This is set before the build so that pConstruir stops ignoring calls from here on.
    bIniciado = true;
    msql->clear();
    pConstruir();
    editNombreColumna->setFocus();
    editNombreColumna->selectAll();
}

QString Tfcrearcolumna::fSentencia()
{
    const QString tipo = fTipoSeleccionado();
    if (tipo == QLatin1String("INTEGER")) {
        // An INTEGER without a size gets the usual display width.
        const auto [parametros, palabras] = schema::fPartesTamano(editSize->text());
        // For example, a size of "" or "0" becomes "11", and the size's other words, as
        // fPartesTamano separates them, are appended and lower-cased. The setText fires
        // textChanged, but the `m_construyendo` guard stops the re-entry.
        if (parametros.isEmpty() || parametros == QLatin1String("0"))
            editSize->setText((QStringList{QStringLiteral("11")} + palabras).join(QLatin1Char(' ')).toLower());
    }
    const QString textoTipo = tipo.isEmpty() ? QString() : schema::fTextoTipo(tipo, editSize->text());
    const bool numerica = schema::fCategoriaNumerica(tipo);
    const QString valor = editDefault->currentText().trimmed();
    const QString tabla = db::fNombreSQL(editNombreTabla->text().trimmed());
    const QString nombre = editNombreColumna->text().trimmed();

    if (bCrear) {
        // An empty default box adds no DEFAULT clause to a new column.
        const QString defecto = valor.isEmpty() ? QString() : QStringLiteral("DEFAULT ") + schema::fDefectoEscrito(valor, numerica);
        return QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + db::fNombreSQL(nombre)
             + QLatin1Char(' ') + textoTipo + QStringLiteral("  ") + defecto + QLatin1Char(';');
    }

    schema::DefinicionColumna nueva = m_actual;
    if (!textoTipo.isEmpty())
        nueva.tipo = textoTipo;
    const bool tipoConocido = !schema::fCategoriaTipo(datos().oLTipos, tipo).isEmpty();
    // For a listed type that takes no character set, the column's charset and collation are
    // dropped; an unlisted type keeps them.
    if (tipoConocido && !schema::fTipoConJuegoCaracteres(tipo)) {
        nueva.juegoCaracteres.clear();
        nueva.intercalacion.clear();
    }
    // What only some types take goes with the type.
    if (tipoConocido && !numerica)
        nueva.extra.remove(QStringLiteral("auto_increment"), Qt::CaseInsensitive);
    // Example: with extra "on update current_timestamp()" and fAlActualizar() returning
    // "current_timestamp()", this removes 10 + 19 characters from the start of "on update ", so
    // the ON UPDATE clause goes away when the type is neither DATETIME nor TIMESTAMP.
    if (tipoConocido && tipo != QLatin1String("DATETIME") && tipo != QLatin1String("TIMESTAMP")) {
        const QString alActualizar = nueva.fAlActualizar();
        if (!alActualizar.isEmpty()) {
            const qsizetype i = nueva.extra.indexOf(QLatin1String("on update "), 0, Qt::CaseInsensitive);
            nueva.extra.remove(i, 10 + alActualizar.size());
        }
    }
    // The default is rewritten only when the box differs from the initial text. It is then marked
    // as an expression because fDefectoEscrito already gives SQL text, and an emptied box clears
    // it.
    if (valor != m_defectoInicial) {
        nueva.defecto = valor.isEmpty() ? QString() : schema::fDefectoEscrito(valor, numerica);
        nueva.defectoComoExpresion = true;
    }
    // A reference to the column inside its own CHECK, as the server writes it there.
    if (nombre != snamecol && !nueva.restriccion.isEmpty())
        nueva.restriccion.replace(db::fNombreCitado(snamecol), db::fNombreCitado(nombre));
    // The CHANGE names the old column (`snamecol`) and then the new one, followed by the full
    // restated definition; fAlterarTabla gets the record and this statement.
    return schema::fAlterarTabla(nueva, QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" CHANGE ")
                                            + db::fNombreSQL(snamecol) + QLatin1Char(' ') + db::fNombreSQL(nombre)
                                            + QLatin1Char(' ') + nueva.fDefinicion() + QLatin1Char(';'));
}

void Tfcrearcolumna::pConstruir()
{
    // The guard stops fSentencia's own edit of the size box from building again while a build is
    // in progress.
    if (!bIniciado || m_construyendo)
        return;
    m_construyendo = true;
    try {
        sql = fSentencia();
        msql->setPlainText(sql);
    } catch (const db::DbError &e) {
        // On a DbError the message is shown, and both `sql` and the view keep the last statement
        // that built.
        dialogs::fMsgSistema(e.message(), dialogs::mbOk | dialogs::mbIconError);
    }
    m_construyendo = false;
}

void Tfcrearcolumna::done(int resultado)
{
    // Any result other than OK closes at once; `bIniciado` is cleared first so focus changes
    // during closing do not build again.
    if (resultado != dialogs::mrOk) {
        bIniciado = false;
        Tadia2::done(resultado);
        return;
    }
    // What runs is what the view shows.
    pConstruir();
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    try {
        // With GoOnAfterFailures the run continues past failing statements, and raiseFailures then
        // throws if any failed; the dialog stays open in that case.
        dialogs::fEjecutarSqlConEspera(datos().cx, sql, db::RunPolicy::GoOnAfterFailures).raiseFailures();
    } catch (const db::DbError &e) {
        dialogs::fMsgSistema(QStringLiteral("ERROR: ") + e.fMensajeCompleto(), dialogs::mbOk);
        return;
    }
    bIniciado = false;
    // Listeners of the session's catalogue learn that the table changed only after the statement
    // ran.
    datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Modificado, editNombreTabla->text().trimmed(), {}});
    Tadia2::done(resultado);
}
