/*
 * Keeps a one-line status label in step with a data source. actualizar builds the text with
 * fTextoEstado and, through seguir, connects to whatever source it is given. Streamed rows and
 * load changes then refresh the line by themselves. While a load runs in Browse, the text becomes
 * rich text with a link that cancels the load on the tracked source.
 */
#include "GridStatusBar.h"

#include "db/DataSource.h"
#include "db/Query.h"

namespace grid {

namespace {

const QString enlaceCancelar = QStringLiteral("cancelar");

} // namespace

GridStatusBar::GridStatusBar(QWidget *parent) : QLabel(QStringLiteral("  "), parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    // The link exists only in the rich text set during a load, so this fires only then.
    connect(this, &QLabel::linkActivated, this, [this](const QString &link) {
        if (link == enlaceCancelar)
            cancelarLectura();
    });
}

QString GridStatusBar::fTextoEstado(const db::DataSource *source)
{
    if (!source)
        return QStringLiteral("DataSource No Asignado ...");
    const db::Query *q = source->dataSet();
    if (!q)
        return QStringLiteral("DataSet No Asignado ...");
    switch (q->state()) {
    case db::DataSetState::Inactive:
        return QStringLiteral("  Inactivo  ...");
    case db::DataSetState::Edit:
        return QStringLiteral("  En edición ...");
    case db::DataSetState::Insert:
        return QStringLiteral("  Adicionando registro ...");
    case db::DataSetState::Browse:
        break;
    }
    // Browse reaches this point. The line reads like "  Registro: 5/120", with "  leyendo
    // filas..." added while rows still arrive.
    QString texto = QStringLiteral("  Registro: %1/%2").arg(q->recNo()).arg(q->recordCount());
    if (q->isLoading())
        texto += QStringLiteral("  leyendo filas...");
    else if (!q->readNotice().isEmpty())
        texto += QStringLiteral("  (lectura incompleta)");
    // A filter a reopen could not apply: every row shows, and the line says why.
    if (q->filterError())
        texto += QStringLiteral("  (filtro sin efecto: ") + q->filterError()->message() + QLatin1Char(')');
    return texto;
}

void GridStatusBar::actualizar(const db::DataSource *source)
{
    seguir(source);
    const QString texto = fTextoEstado(source);
    const db::Query *q = source ? source->dataSet() : nullptr;
    if (q && q->isLoading() && q->state() == db::DataSetState::Browse) {
        // The text is escaped before spaces become &nbsp;. That way a filter message with markup
        // characters shows literally, and the leading spaces are not collapsed.
        const QString rico = texto.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"))
                             + QStringLiteral("&nbsp;&nbsp;<a href=\"%1\">Cancelar</a>").arg(enlaceCancelar);
        // The text is set only when it differs, so a batch of rows that leaves the line unchanged
        // touches nothing.
        if (textFormat() != Qt::RichText || text() != rico) {
            setTextFormat(Qt::RichText);
            setText(rico);
        }
        return;
    }
    if (textFormat() != Qt::PlainText || text() != texto) {
        setTextFormat(Qt::PlainText);
        setText(texto);
    }
}

// The grid tells the status line of its own events; rows that stream in and the end of a
// load are told to the status line directly.
void GridStatusBar::seguir(const db::DataSource *source)
{
    // Disconnecting from the previous source stops its signals from refreshing a line that no
    // longer shows it.
    if (m_fuente == source)
        return;
    if (m_fuente)
        disconnect(m_fuente, nullptr, this, nullptr);
    m_fuente = const_cast<db::DataSource *>(source);
    if (m_fuente) {
        connect(m_fuente, &db::DataSource::rowsAppended, this, [this] { actualizar(m_fuente); });
        connect(m_fuente, &db::DataSource::loadChanged, this, [this] { actualizar(m_fuente); });
    }
}

void GridStatusBar::cancelarLectura()
{
    // Cancels the load of the last tracked source; the QPointer is empty if that source has been
    // destroyed.
    if (db::Query *q = m_fuente ? m_fuente->dataSet() : nullptr)
        q->cancelLoad();
}

} // namespace grid
