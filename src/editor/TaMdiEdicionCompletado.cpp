#include "TaMdiEdicion.h"

#include "CompletadoAutomatico.h"
#include "CompletionTemplates.h"
#include "ContextoCompletado.h"
#include "EditorLexers.h"
#include "ListaCompletado.h"
#include "RoutineCall.h"
#include "ScintillaText.h"
#include "SqlEditor.h"

#include "db/SqlNames.h"
#include "forms/CatalogoEsquema.h"
#include "forms/Td.h"

#include <QKeyEvent>
#include <QTimer>

namespace editor {

namespace {

using Clase = ItemCompletado::Clase;
using Tipo = ContextoCompletado::Tipo;

// The catalogue of `base` once it has loaded; nullptr (and the load started) before that.
// A catalogue that failed to load before ever reading anything gives nullptr as well.
std::shared_ptr<const db::EsquemaBase> fEsquema(CatalogoEsquema &catalogo)
{
    catalogo.pPedir();
    return catalogo.esquema();
}

QString fLlamada(const db::EsquemaBase &e, const db::EsquemaBase::Rutina &r, const QString &delimitador)
{
    QString llamada = GenerarLlamadaSQL(e.fCabecera(r), delimitador);
    llamada.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return llamada;
}

void pAgregarTablas(const db::EsquemaBase &e, std::vector<ItemCompletado> &items)
{
    items.reserve(items.size() + e.tablas().size());
    for (const db::EsquemaBase::Tabla &t : e.tablas()) {
        items.push_back({e.nombre(t).toString(), t.vista ? QStringLiteral("vista") : QString(), {},
                         t.vista ? Clase::Vista : Clase::Tabla});
    }
}

void pAgregarColumnas(const db::EsquemaBase &e, const db::EsquemaBase::Tabla &t, const QString &de,
                      std::vector<ItemCompletado> &items)
{
    const db::EsquemaBase::Columna *c = e.columnas(t);
    for (std::uint32_t i = 0; i < t.columnas; ++i, ++c) {
        QString detalle = e.tipo(*c);
        if (c->clave == 'P')
            detalle += QStringLiteral(" PK");
        if (!de.isEmpty())
            detalle += QStringLiteral(" · ") + de;
        items.push_back({e.nombre(*c).toString(), detalle, {}, Clase::Columna});
    }
}

void pAgregarRutinas(const db::EsquemaBase &e, bool funciones, const QString &delimitador,
                     std::vector<ItemCompletado> &items)
{
    for (const db::EsquemaBase::Rutina &r : e.rutinas()) {
        if (r.funcion != funciones)
            continue;
        items.push_back({e.nombre(r).toString(),
                         funciones ? QStringLiteral("función") : QStringLiteral("procedimiento"),
                         fLlamada(e, r, delimitador), funciones ? Clase::Funcion : Clase::Procedimiento});
    }
}

bool fEsCaracterDeNombre(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && !c.isSpace());
}

} // namespace

void TaMdiEdicion::pMostrarCompletado(bool soloNombres, bool automatico)
{
    if (m1->isReadOnly() || !m1->isVisible())
        return;
    m_completadoEn = -1;
    const qsizetype caretBytes = scintilla::caretPosition(m1);
    // A statement is read from the lines around the caret, not from the whole of a long
    // script: from the start of a line outside strings and comments some way up, to some way
    // down (where aliases defined after the caret stand).
    constexpr long kLineas = 1000;
    using Sci = QsciScintillaBase;
    const long lineaCaret = m1->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caretBytes));
    qsizetype desde = 0;
    if (lineaCaret > kLineas) {
        desde = fInicioSinTextoAbierto(
            m1->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineaCaret - kLineas)));
    }
    const long ultima = qMin<long>(m1->lines() - 1, lineaCaret + kLineas);
    const qsizetype hasta = m1->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(ultima));
    const QString antes = m1->text(int(desde), int(caretBytes));
    const QString texto = antes + m1->text(int(caretBytes), int(hasta));
    // Other highlighters than SQL hold other languages: only the templates apply there.
    ContextoCompletado c;
    c.inicio = antes.size();
    if (m_resaltador == 0)
        c = fContextoCompletado(texto, antes.size());
    if (automatico && !fPuedeAbrirseSolo(texto, antes.size(), c.tipo == Tipo::Plantillas))
        return;

    std::vector<ItemCompletado> items;
    QString titulo;
    const QString baseActual = datos().cx.database();
    bool esperar = false;       // a catalogue is loading: the list opens once it is there
    bool sinCatalogo = false;   // none could be read (no database open, no server)
    auto esquemaDe = [&](const QString &base) -> std::shared_ptr<const db::EsquemaBase> {
        CatalogoEsquema &catalogo = CatalogoEsquema::de(datos(), base.isEmpty() ? baseActual : base);
        auto e = fEsquema(catalogo);
        sinCatalogo = sinCatalogo || (!e && !catalogo.cargando());
        if (!e && catalogo.cargando()) {
            esperar = true;
            connect(&catalogo, &CatalogoEsquema::cargado, this, [this, caretBytes, automatico] {
                if (m_completadoEn == caretBytes && scintilla::caretPosition(m1) == caretBytes)
                    pMostrarCompletado(true, automatico);
            }, Qt::SingleShotConnection);
        }
        return e;
    };

    switch (c.tipo) {
    case Tipo::Plantillas:
        break;
    case Tipo::Tablas:
        if (auto e = esquemaDe(c.base)) {
            pAgregarTablas(*e, items);
            titulo = QStringLiteral("TABLAS DE ") + e->base();
        }
        break;
    case Tipo::ColumnasDe:
        if (auto e = esquemaDe(c.tabla.base)) {
            if (const db::EsquemaBase::Tabla *t = e->fTabla(c.tabla.tabla)) {
                pAgregarColumnas(*e, *t, {}, items);
                titulo = QStringLiteral("COLUMNAS DE ") + e->nombre(*t).toString();
            } else if (c.puedeSerBase) {
                // Not a table of the database: "x." names another database.
                if (auto otra = esquemaDe(c.tabla.tabla)) {
                    pAgregarTablas(*otra, items);
                    titulo = QStringLiteral("TABLAS DE ") + otra->base();
                }
            }
        }
        break;
    case Tipo::Columnas: {
        auto actual = esquemaDe(QString());
        for (const TablaNombrada &r : c.tablas) {
            auto e = r.base.isEmpty() ? actual : esquemaDe(r.base);
            if (!e)
                continue;
            const db::EsquemaBase::Tabla *t = e->fTabla(r.tabla);
            if (!t)
                continue;
            // With more than one table each column says which one it belongs to.
            const QString de = c.tablas.size() > 1 ? (r.alias.isEmpty() ? r.tabla : r.alias) : QString();
            pAgregarColumnas(*e, *t, de, items);
        }
        if (esperar)
            break;
        const QStringList &funciones = funcionesSql();
        for (const QString &f : funciones)
            items.push_back({f, QStringLiteral("función"), {}, Clase::FuncionSql});
        if (actual)
            pAgregarRutinas(*actual, true, c.delimitador, items);
        titulo = QStringLiteral("COLUMNAS Y FUNCIONES");
        break;
    }
    case Tipo::Procedimientos:
        if (auto e = esquemaDe(QString())) {
            pAgregarRutinas(*e, false, c.delimitador, items);
            titulo = QStringLiteral("PROCEDIMIENTOS");
        }
        break;
    }

    if (esperar) {
        m_completadoEn = caretBytes;
        return;
    }
    // With nothing read of the database, Ctrl+Space still offers what it always did.
    if (items.empty() && sinCatalogo)
        c = ContextoCompletado{Tipo::Plantillas, {}, {}, false, {}, antes.size(), {}};
    if (c.tipo == Tipo::Plantillas) {
        if (soloNombres || (automatico && !fPuedeAbrirseSolo(texto, antes.size(), true)))
            return;
        items.clear();
        const QList<PlantillaSql> &plantillas = plantillasSql();
        items.reserve(plantillas.size());
        for (const PlantillaSql &p : plantillas)
            items.push_back({p.mostrado, {}, {}, Clase::Plantilla});
        titulo = tituloPlantillas();
    }
    if (items.empty())
        return;

    m_completaNombres = c.tipo != Tipo::Plantillas;
    m_delimitadorCompletado = c.delimitador;
    m_inicioPlantilla = caretBytes - scintilla::byteLength(m1, QStringView(antes).mid(c.inicio));
    // Under the caret's line, or above it when there is no room below.
    const long x = m1->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(m_inicioPlantilla));
    const long y = m1->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(m_inicioPlantilla));
    const int alto = int(m1->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    const QPoint arriba = m1->viewport()->mapTo(this, QPoint(int(x), int(y) + alto));
    const int abajo = m1->viewport()->mapTo(this, QPoint(int(x), int(y))).y();
    if (m_completado->fMostrar(titulo, std::move(items), c.prefijo, arriba, abajo))
        m_completadoAutomatico = automatico;
}

void TaMdiEdicion::pCerrarCompletado()
{
    m_completadoEn = -1;
    // A list due to open by itself does not open after the user left, pressed Escape or ran.
    m_timerPlantillas->stop();
    if (m_completado->isVisible())
        m_completado->hide();
}

void TaMdiEdicion::pRefiltrarCompletado()
{
    if (!m_completado->isVisible())
        return;
    const qsizetype caret = scintilla::caretPosition(m1);
    if (caret < m_inicioPlantilla) {
        pCerrarCompletado();
        return;
    }
    QString escrito = m1->text(int(m_inicioPlantilla), int(caret));
    if (m_completaNombres) {
        if (escrito.startsWith(u'`'))
            escrito.remove(0, 1);
        for (QChar ch : std::as_const(escrito)) {
            if (!fEsCaracterDeNombre(ch)) {
                pCerrarCompletado();
                return;
            }
        }
    }
    if (!m_completado->fFiltrar(escrito))
        pCerrarCompletado();
}

void TaMdiEdicion::pInsertarCompletado()
{
    const ItemCompletado *item = m_completado->actual();
    if (!item) {
        pCerrarCompletado();
        return;
    }
    const ItemCompletado elegido = *item;
    m_completado->hide();
    if (elegido.clase == Clase::Plantilla) {
        pInsertarPlantilla(elegido.texto);
        return;
    }
    // Built-in functions read as they are; names of the database go through the quoter.
    const QString nombre = elegido.clase == Clase::FuncionSql
                               ? elegido.texto
                               : db::fNombreSQL(elegido.texto, m_delimitadorCompletado);
    const qsizetype caret = scintilla::caretPosition(m1);
    const qsizetype inicio = (m_inicioPlantilla >= 0 && m_inicioPlantilla <= caret) ? m_inicioPlantilla : caret;
    m1->beginUndoAction();
    const qsizetype escritos = scintilla::replaceRange(m1, inicio, caret - inicio, nombre);
    m1->endUndoAction();
    scintilla::selectRange(m1, inicio + escritos, inicio + escritos);
    m_inicioPlantilla = -1;
}

bool TaMdiEdicion::fTeclaDeCompletado(QKeyEvent *key)
{
    if (!m_completado->isVisible())
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int pagina = m_completado->filasPorPagina();
        const int pasos = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1
                          : key->key() == Qt::Key_PageUp ? -pagina : pagina;
        m_completado->pMover(pasos);
        // Moving in the list is asking for it: Enter now chooses.
        m_completadoAutomatico = false;
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a list that opened by itself Enter is the new line the user meant.
        if (m_completadoAutomatico) {
            pCerrarCompletado();
            return false;
        }
        pInsertarCompletado();
        return true;
    case Qt::Key_Tab:
        pInsertarCompletado();
        return true;
    case Qt::Key_Escape:
        pCerrarCompletado();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The list narrows again once the editor has taken the key.
        QTimer::singleShot(0, this, &TaMdiEdicion::pRefiltrarCompletado);
        return false;
    default:
        break;
    }
    // A character that ends a token completes with the highlighted template and is typed
    // after it, as the template list always did.
    const bool conModificador = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!m_completaNombres && !conModificador && key->text().size() == 1
        && QStringLiteral("()[]. ").contains(key->text().at(0))) {
        // A template nobody asked for is never typed in by a blank or a parenthesis.
        if (m_completadoAutomatico)
            pCerrarCompletado();
        else
            pInsertarCompletado();
    }
    return false;
}

} // namespace editor
