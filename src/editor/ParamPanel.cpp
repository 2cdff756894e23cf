/*
 * Keeps a two-column grid of the ":name" parameters found in the editor's SQL, and puts their
 * typed values into a statement. A scan goes through a one-second single-shot timer
 * (pProgramarEscaneo*), a lexing pass on the thread pool and pAplicarEscaneo on the GUI thread;
 * pEscanear does the whole thing at once. m_generation, raised by every request, tells whether a
 * finished background result is still current, while m_running and m_otroEscaneo keep one scan
 * running and at most one more queued. A value typed for a name survives a rescan that keeps the
 * name, matched without regard to case.
 */
#include "ParamPanel.h"

#include "db/SqlText.h"
#include "db/SqlParams.h"

#include <QFutureWatcher>
#include <QHash>
#include <QHeaderView>
#include <QPromise>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace editor {

namespace {

enum Column { colParametro = 0, colValor = 1 };

// Only locals, so it runs as well on a pool thread as on the GUI thread.
QStringList fNombres(const QString &text)
{
    db::SqlParams params;
    params.parse(text);
    return params.names();
}

} // namespace

QString fLiteralParametro(const QString &value)
{
    // Values go to the statement as double-quoted string literals.
    return db::fLiteralCadena(value, u'"');
}

ParamPanel::ParamPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panelParams"));
    setFixedWidth(141);

    m_vlparams = new QTableWidget(0, 2, this);
    m_vlparams->setObjectName(QStringLiteral("vlparams"));
    m_vlparams->setHorizontalHeaderLabels({QStringLiteral("Parametro"), QStringLiteral("Valor")});
    m_vlparams->setFont(QFont(QStringLiteral("Tahoma"), 8));
    m_vlparams->verticalHeader()->hide();
    m_vlparams->verticalHeader()->setDefaultSectionSize(18);
    m_vlparams->horizontalHeader()->setStretchLastSection(true);
    m_vlparams->setColumnWidth(colParametro, 70);
    m_vlparams->setColumnWidth(colValor, 65);
    m_vlparams->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger edits a cell; the name column is made read-only per item in pAplicarEscaneo.
    m_vlparams->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_vlparams);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setSingleShot(true);
    // Single-shot and restarted by every request, so the scan runs one second after the last one.
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &ParamPanel::pEscanearEnSegundoPlano);
}

void ParamPanel::pProgramarEscaneo(std::function<QString()> sourceText)
{
    // The source is read when the timer fires, not now, so the scan sees the text as it is then.
    pProgramarEscaneoUtf8([sourceText = std::move(sourceText)] { return sourceText().toUtf8(); });
}

void ParamPanel::pProgramarEscaneoUtf8(std::function<QByteArray()> sourceText)
{
    m_sourceText = std::move(sourceText);
    // Any scan still running describes an older text and will not be applied.
    ++m_generation;
    m_timer2->start();
}

bool ParamPanel::escaneoPendiente() const
{
    // Pending while the timer waits or a background scan runs.
    return m_timer2->isActive() || m_running > 0;
}

// The text's bytes are copied once on the GUI thread; they are decoded and lexed in the
// pool, so a very long text never stalls typing. A result that arrives after a newer change is dropped: that
// change has scheduled its own scan.
void ParamPanel::pEscanearEnSegundoPlano()
{
    if (!m_sourceText)
        return;
    // One scan at a time: on a very long text a scan can outlast the second, and the one
    // running is about to be dropped anyway. Its end starts the next.
    if (m_running > 0) {
        // The running scan's end starts another, which reads the source afresh.
        m_otroEscaneo = true;
        return;
    }
    const QByteArray text = m_sourceText();
    const quint64 generation = m_generation;
    auto *watcher = new QFutureWatcher<QStringList>(this);
    ++m_running;
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, generation] {
        --m_running;
        watcher->deleteLater();
        // A result is applied only if no request came after its scan began.
        if (generation == m_generation)
            pAplicarEscaneo(watcher->result());
        // exchange clears the flag before rescanning, so one queued request gives one scan.
        if (std::exchange(m_otroEscaneo, false))
            pEscanearEnSegundoPlano();
    });
    // Shared with the pool task, which keeps the promise alive until it finishes; the watcher
    // follows its future.
    auto promise = std::make_shared<QPromise<QStringList>>();
    watcher->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, text] {
        promise->start();
        promise->addResult(fNombres(QString::fromUtf8(text)));
        promise->finish();
    });
}

void ParamPanel::pEscanear(const QString &text)
{
    ++m_generation;   // whatever is still running describes an older text
    // A timed scan still waiting would only repeat this one.
    m_timer2->stop();
    pAplicarEscaneo(fNombres(text));
}

void ParamPanel::pAplicarEscaneo(const QStringList &names)
{
    QStringList keys;
    keys.reserve(names.size());
    // The grid shows each name with a ':' in front, and the comparison below is made in that form.
    for (const QString &name : names)
        keys.append(u':' + name);

    // The same parameters as shown: leave the grid alone, so a value being typed stays in
    // its cell editor.
    if (keys == parameterNames()) {
        emit scanned();
        return;
    }

    // Values are kept by case-folded name, so a value typed for ":Id" carries over to ":ID".
    QHash<QString, QString> kept;
    for (int row = 0; row < m_vlparams->rowCount(); ++row) {
        const QTableWidgetItem *key = m_vlparams->item(row, colParametro);
        const QTableWidgetItem *value = m_vlparams->item(row, colValor);
        if (key && value)
            kept.insert(key->text().toCaseFolded(), value->text());
    }

    // Emptying first drops every old item before the rows are rebuilt.
    m_vlparams->setRowCount(0);
    m_vlparams->setRowCount(int(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        auto *key = new QTableWidgetItem(keys[row]);
        // The name column is read-only; only values are typed.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        m_vlparams->setItem(row, colParametro, key);
        m_vlparams->setItem(row, colValor, new QTableWidgetItem(kept.value(keys[row].toCaseFolded())));
    }
    emit scanned();
}

QString ParamPanel::fCambiarParametros(const QString &text) const
{
    QHash<QString, QString> literals;   // case-folded name -> literal
    for (int row = 0; row < m_vlparams->rowCount(); ++row) {
        const QTableWidgetItem *key = m_vlparams->item(row, colParametro);
        const QTableWidgetItem *value = m_vlparams->item(row, colValor);
        // Only rows whose name has more than the ':' count, stored without it and case-folded; a
        // row with no value item gives a quoted empty text.
        if (key && key->text().size() > 1)
            literals.insert(key->text().mid(1).toCaseFolded(), fLiteralParametro(value ? value->text() : QString()));
    }
    if (literals.isEmpty())
        return text;

    db::SqlParams params;
    params.parse(text);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const db::SqlParams::Occurrence &o : params.occurrences()) {
        // The occurrence's param indexes the parser's name list.
        const auto it = literals.constFind(params.names().at(o.param).toCaseFolded());
        if (it == literals.constEnd())
            continue;   // not in the grid yet: sent as written
        // Copies the text from the end of the last replacement up to this occurrence, then the
        // literal in its place.
        out += QStringView(text).mid(from, o.position - from);
        out += *it;
        from = o.position + o.length;
    }
    // The rest of the text after the last replacement.
    out += QStringView(text).mid(from);
    return out;
}

QStringList ParamPanel::parameterNames() const
{
    QStringList keys;
    for (int row = 0; row < m_vlparams->rowCount(); ++row) {
        if (const QTableWidgetItem *key = m_vlparams->item(row, colParametro))
            keys.append(key->text());
    }
    return keys;
}

QString ParamPanel::value(const QString &key) const
{
    for (int row = 0; row < m_vlparams->rowCount(); ++row) {
        const QTableWidgetItem *item = m_vlparams->item(row, colParametro);
        // Compared without regard to case and with the ':', so the key is expected in the grid's
        // ":name" form; a name not in the grid gives an empty text.
        if (item && item->text().compare(key, Qt::CaseInsensitive) == 0) {
            const QTableWidgetItem *value = m_vlparams->item(row, colValor);
            return value ? value->text() : QString();
        }
    }
    return {};
}

void ParamPanel::setValue(const QString &key, const QString &value)
{
    for (int row = 0; row < m_vlparams->rowCount(); ++row) {
        const QTableWidgetItem *item = m_vlparams->item(row, colParametro);
        if (item && item->text().compare(key, Qt::CaseInsensitive) == 0) {
            // Replaces the value item; a key not in the grid changes nothing.
            m_vlparams->setItem(row, colValor, new QTableWidgetItem(value));
            return;
        }
    }
}

} // namespace editor
