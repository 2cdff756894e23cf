// The main window's commands and the ribbon that shows them.
#include "Tfmain.h"
#include "db/ErrorDisplay.h"
#include "TRibbon.h"
#include "TRibbonGrupo.h"
#include "forms/Td.h"
#include "TdImg.h"
#include "forms/CommandRegistry.h"
#include "forms/TMsgTransaccion.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>

namespace {

// Name of the dynamic property that holds each action's integer tag. fTagAccion reads it and
// pPonerTagAccion writes it. An action never given a tag reads back as 0, because toInt on an
// unset property gives 0.
constexpr char kTag[] = "Tag";

} // namespace

// Looks up the command registered under the action's object name. If there is no entry, or the
// entry has no handler, it returns an empty function, which callers treat as "leave the action
// disabled". The registry's caption, hint and shortcut replace the action's own only when they are
// non-empty, so an action keeps its built-in text wherever the registry has none.
std::function<void()> Tfmain::fComandoRegistrado(QAction *accion)
{
    const forms::Comando *comando = forms::CommandRegistry::instance().buscar(accion->objectName());
    if (!comando || !comando->handler)
        return {};
    if (!comando->caption.isEmpty())
        accion->setText(comando->caption);
    if (!comando->hint.isEmpty())
        accion->setToolTip(comando->hint);
    if (!comando->shortcut.isEmpty())
        accion->setShortcut(comando->shortcut);
    // The selection is read when the command runs, from this window's own lists.
    return [this, accion, handler = comando->handler] { handler(fContexto(accion)); };
}

// Builds what a registered handler receives: this window's data always, plus a selection only when
// the action's name is listed below. For example, "acEDITST" matches the Procedimiento entry. The
// selection then gets tipo Procedimiento, the name from the current row of the catalogue's
// procedures query, and the catalogue's current database as schema. Any other name returns with
// the selection left empty.
forms::ContextoComando Tfmain::fContexto(const QAction *accion) const
{
    // The lists' commands, by the list (named by the kind it shows) whose toolbar or menu
    // holds them.
    struct Lista {
        TipoObjeto tipo;
        std::initializer_list<const char *> acciones;
    };
    static const Lista listas[] = {
        {TipoObjeto::BaseDeDatos, {"acAbrirBaseDeDatos", "acEliminarBaseDeDatos", "acCopiarBDName"}},
        {TipoObjeto::Tabla,
         {"estructura_tabla", "eliminar_tabla", "renombrar_tabla", "acQueryTabla", "acToolSelectAll",
          "acSelectSome", "acSQLUpdate", "acSQLInsert"}},
        {TipoObjeto::Procedimiento, {"acEDITST", "acDELST"}},
        {TipoObjeto::Funcion, {"acEDITFT", "acDELFT"}},
        {TipoObjeto::Trigger, {"acEDITTG", "acDELTG"}},
        {TipoObjeto::Evento, {"acEDITEV", "acDELEV"}},
    };
    forms::ContextoComando contexto{datos(), {}};
    const QString nombre = accion->objectName();
    for (const Lista &l : listas) {
        for (const char *a : l.acciones) {
            if (nombre != QLatin1String(a))
                continue;
            contexto.seleccion.tipo = l.tipo;
            // The name column differs by kind, so fCampoNombre picks it for the query the
            // catalogue keeps for that kind.
            contexto.seleccion.nombre = fValorActual(datos().catalogo.consulta(l.tipo), CatalogoObjetos::fCampoNombre(l.tipo));
            contexto.seleccion.esquema = datos().catalogo.baseDatos();
            return contexto;
        }
    }
    return contexto;
}

int Tfmain::fTagAccion(const QAction *action)
{
    return action->property(kTag).toInt();
}

void Tfmain::pPonerTagAccion(QAction *action, int tag)
{
    action->setProperty(kTag, tag);
}

// `lista` is searched as text: each tag is turned into a number string and looked for inside it.
// With lista "1,98", tags 1 and 98 get `flag` and tags 0 and 99 get `!flag`. Tags of 999 and above
// are never touched, so the transaction commands keep following the transaction. Only actions in
// `manager` are switched, and fNuevaAccion puts only actions with a handler there.
void Tfmain::pHabilitarAccionesPorTag(QActionGroup *manager, const QString &lista, bool flag)
{
    const QList<QAction *> acciones = manager->actions();
    for (QAction *accion : acciones) {
        const int tag = fTagAccion(accion);
        if (lista.contains(QString::number(tag)))
            accion->setEnabled(flag);
        else if (tag < 999)
            accion->setEnabled(!flag);
    }
}

// Creates an action owned by the window, tags it, and uses the given handler or else the
// registry's. Actions with a handler join ac1, so pHabilitarAccionesPorTag switches them. Actions
// without one stay out of ac1 and stay disabled.
QAction *Tfmain::fNuevaAccion(const char *name, const QString &caption, int tag,
                              const QKeySequence &shortcut, std::function<void()> handler)
{
    auto *accion = new QAction(caption, this);
    accion->setObjectName(QString::fromLatin1(name));
    pPonerTagAccion(accion, tag);
    accion->setShortcut(shortcut);
    // The registry is keyed by object name, so this lookup must come after setObjectName. Because
    // it also comes after setShortcut, a registered shortcut replaces the one passed in.
    if (!handler)
        handler = fComandoRegistrado(accion);
    // The icon is looked up by the action's object name, and only when dImg returns an image
    // source.
    if (TdImg *imagenes = dImg())
        accion->setIcon(imagenes->img32(accion->objectName()));
    // Shortcuts work anywhere in the main window, the child windows included.
    addAction(accion);
    if (handler) {
        // A command's failure is shown once, here at the edge, and leaves the window as it was.
        connect(accion, &QAction::triggered, this,
                [handler = std::move(handler)] { db::pEjecutarSeguro(handler); });
        // ac1 must already exist; pCrearAcciones creates it before its first fNuevaAccion call.
        ac1->addAction(accion);
    } else {
        // A command without a handler is shown, but never switched on.
        accion->setEnabled(false);
    }
    return accion;
}

void Tfmain::pCrearAcciones()
{
    // Created first because every fNuevaAccion call below adds handled actions to it. The None
    // policy leaves checkable members independent instead of radio-style.
    ac1 = new QActionGroup(this);
    ac1->setObjectName(QStringLiteral("ac1"));
    ac1->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    // An empty key sequence, passed to every action that has no shortcut.
    const QKeySequence ninguno;

    ac2conectar = fNuevaAccion("ac2conectar", QStringLiteral("Conectar con servidor (Ctrl+A)"), 1,
                               QKeySequence(Qt::CTRL | Qt::Key_A), [this] { pConectar(); });
    // Tag 98: switched on by a login and kept on while a database is opened or closed.
    acReconectar = fNuevaAccion("acReconectar", QStringLiteral("Reconectar"), 98,
                                QKeySequence(Qt::CTRL | Qt::Key_R), [this] { pReconectar(); });
    acDesconectar = fNuevaAccion("acDesconectar", QStringLiteral("Desconectar"), 98, ninguno,
                                 [this] { fDesconectar(); });
    acDesconectar->setToolTip(QStringLiteral("Cerrar la sesión con el servidor"));
    // Tag 999: not switched with the others; they follow the session's transaction.
    acConfirmarTransaccion = fNuevaAccion("acConfirmarTransaccion", QStringLiteral("Confirmar"), 999, ninguno,
                                          [this] { forms::pConfirmarTransaccion(datos().sesion); });
    acConfirmarTransaccion->setToolTip(QStringLiteral("Confirmar la transacción abierta (COMMIT)"));
    acDeshacerTransaccion = fNuevaAccion("acDeshacerTransaccion", QStringLiteral("Deshacer"), 999, ninguno,
                                         [this] { forms::pDeshacerTransaccion(datos().sesion); });
    acDeshacerTransaccion->setToolTip(QStringLiteral("Deshacer la transacción abierta (ROLLBACK)"));
    // These have handlers, so fNuevaAccion left them enabled. They start off until the session's
    // transaction state switches them.
    acConfirmarTransaccion->setEnabled(false);
    acDeshacerTransaccion->setEnabled(false);
    // Tag 99 is below 999, so pHabilitarAccionesPorTag does switch these two.
    ac3salir = fNuevaAccion("ac3salir", QStringLiteral("Salir (Ctrl+Q)"), 99,
                            QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { pSalir(); });
    acSalirBaseDeDatos = fNuevaAccion("acSalirBaseDeDatos", QStringLiteral("Cerrar BD"), 99,
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q),
                                      [this] { pCerrarBaseDeDatos(); });
    ac1salir_base = fNuevaAccion("ac1salir_base", QStringLiteral("Salir base de datos"), 98,
                                 ninguno, [this] { pCerrarBaseDeDatos(); });

    // An empty handler here means the registry's handler is used if one is registered under this
    // name; otherwise the action stays disabled.
    ac2abrirtrigers = fNuevaAccion("ac2abrirtrigers", QStringLiteral("Triggers"), 0, ninguno, {});
    ac2abrirprocedures = fNuevaAccion("ac2abrirprocedures", QStringLiteral("Stored Procedures"), 0,
                                      ninguno, {});
    Action1 = fNuevaAccion("Action1", QStringLiteral("Stored Functions"), 0, ninguno, {});
    ac2abriselect = fNuevaAccion("ac2abriselect", QStringLiteral("Query (Shift+F3)"), 0,
                                 QKeySequence(Qt::SHIFT | Qt::Key_F3), {});
    ac2abrirscript = fNuevaAccion("ac2abrirscript", QStringLiteral("Script (Shift+F4)"), 0,
                                  QKeySequence(Qt::SHIFT | Qt::Key_F4), {});
    acQueryTable = fNuevaAccion("acQueryTable", QStringLiteral("Query de Tablas"), 0,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3), {});
    acQueryTable->setToolTip(QStringLiteral("Crea un Query de tablas"));
    ac2tablas = fNuevaAccion("ac2tablas", QStringLiteral("Abrir registro de tablas"), 0, ninguno, {});
    ac2comandosespeciales = fNuevaAccion("ac2comandosespeciales",
                                         QStringLiteral("Comandos especiales"), 0, ninguno, {});
    acCodificacion = fNuevaAccion("acCodificacion", QStringLiteral("Codificación"), 0, ninguno, {});
    ac3estructura = fNuevaAccion("ac3estructura", QStringLiteral("Estructura de base de datos"), 0,
                                 ninguno, {});
    ExtraerEstructura = fNuevaAccion("ExtraerEstructura", QStringLiteral("Extraer Estructura SQL"),
                                     0, ninguno, {});
    CrearTabla = fNuevaAccion("CrearTabla", QStringLiteral("Crear Tabla"), 0, ninguno, {});
    CrearTabla->setToolTip(QStringLiteral("Crear tabla"));
    adRelacionesTabla = fNuevaAccion("adRelacionesTabla", QStringLiteral("adRelacionesTabla"), 0,
                                     ninguno, {});

    acCascada = fNuevaAccion("acCascada", QStringLiteral("Cascada"), 0, ninguno,
                             [this] { pCascada(); });
    acVertical = fNuevaAccion("acVertical", QStringLiteral("Verticales"), 0, ninguno,
                              [this] { pMosaicoVertical(); });
    acHorizontal = fNuevaAccion("acHorizontal", QStringLiteral("Horizontal"), 0, ninguno,
                                [this] { pMosaicoHorizontal(); });
    // A command without behaviour: shown on its page, never switched on.
    Action2 = fNuevaAccion("Action2", QStringLiteral("Vista Extendida F4"), 0, ninguno, {});
    acVentanasCerrarTodo = fNuevaAccion("acVentanasCerrarTodo",
                                        QStringLiteral("Cerrar todas las ventanas"), 0, ninguno,
                                        [this] { pCerrarTodasLasVentanas(); });
    acVentanasCerrarTodo->setToolTip(QStringLiteral("CERRAR TODAS LAS VENTANAS"));

    // Always on, whatever this window's session does: not switched with the others.
    acNuevaVentana = new QAction(QStringLiteral("Nueva ventana"), this);
    acNuevaVentana->setObjectName(QStringLiteral("acNuevaVentana"));
    acNuevaVentana->setToolTip(QStringLiteral("Abrir otra ventana principal, con su propia conexión"));
    acNuevaVentana->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    if (TdImg *imagenes = dImg())
        acNuevaVentana->setIcon(imagenes->img32(QStringLiteral("ac2conectar")));
    addAction(acNuevaVentana);
    connect(acNuevaVentana, &QAction::triggered, this, [this] { db::pEjecutarSeguro([this] { pNuevaVentana(); }); });

    // Reached from the tab bar's menu, not from the ribbon: not switched with the others.
    acCambiarNombreVentana = new QAction(QStringLiteral("Cambiar Nombre esta Ventana"), this);
    acCambiarNombreVentana->setObjectName(QStringLiteral("acCambiarNombreVentana"));
    acCambiarNombreVentana->setToolTip(QStringLiteral("CAMBIAR NOMBRE"));
    // Like the other commands, its failure goes through pEjecutarSeguro. It is neither added to
    // ac1 nor to the window.
    connect(acCambiarNombreVentana, &QAction::triggered, this,
            [this] { db::pEjecutarSeguro([this] { pCambiarNombreVentana(); }); });
}

// Reads the action members, so pCrearAcciones must run first. Each addPage returns the page index
// that its groups attach to, and the last index is used to pick the starting page.
void Tfmain::pCrearRibbon()
{
    const int inicio = Ribbon1->addPage(QStringLiteral("Inicio"));
    TRibbonGrupo *sesion = Ribbon1->addGroup(inicio, QStringLiteral("Sesión"));
    sesion->addLarge(ac2conectar);
    sesion->addLarge(acReconectar);
    sesion->addLarge(acDesconectar);
    sesion->addLarge(acNuevaVentana);
    sesion->addLarge(ac3salir);
    Ribbon1->addGroup(inicio, QStringLiteral("Base de Datos"))->addLarge(acSalirBaseDeDatos);
    TRibbonGrupo *transaccion = Ribbon1->addGroup(inicio, QStringLiteral("Transacción"));
    transaccion->addLarge(acConfirmarTransaccion);
    transaccion->addLarge(acDeshacerTransaccion);

    const int base = Ribbon1->addPage(QStringLiteral("Base de Datos"));
    TRibbonGrupo *adicionales = Ribbon1->addGroup(base, QStringLiteral("Adicionales"));
    adicionales->addLarge(ac2abrirtrigers);
    adicionales->addLarge(ac2abrirprocedures);
    adicionales->addLarge(Action1);
    TRibbonGrupo *ejecucion = Ribbon1->addGroup(base, QStringLiteral("Ejecución"));
    ejecucion->addLarge(ac2abriselect);
    ejecucion->addLarge(ac2abrirscript);
    ejecucion->addLarge(acQueryTable);
    TRibbonGrupo *varios = Ribbon1->addGroup(base, QStringLiteral("Varios"));
    // These seven go in as small buttons, in this order, in a single group.
    for (QAction *accion : {ac2tablas, ac2comandosespeciales, acCodificacion, ac3estructura,
                            ExtraerEstructura, CrearTabla, adRelacionesTabla})
        varios->addSmall(accion);

    const int paginaVarios = Ribbon1->addPage(QStringLiteral("Varios"));
    // The page gets a group that holds no actions here.
    Ribbon1->addGroup(paginaVarios, QStringLiteral("Comandos"));

    const int ventana = Ribbon1->addPage(QStringLiteral("Ventana"));
    TRibbonGrupo *ventanas = Ribbon1->addGroup(ventana, QStringLiteral("Ventanas"));
    for (QAction *accion : {acCascada, acVertical, acHorizontal, Action2, acVentanasCerrarTodo})
        ventanas->addLarge(accion);

    // The label is parented to the ribbon and sits in its top-right corner; its text is not set
    // here.
    lblversion = new QLabel(Ribbon1);
    lblversion->setObjectName(QStringLiteral("lblversion"));
    lblversion->setContentsMargins(0, 0, 8, 0);
    Ribbon1->setCornerWidget(lblversion, Qt::TopRightCorner);

    // The ribbon opens on the Ventana page rather than the first one.
    Ribbon1->setCurrentIndex(ventana);
}
