/*
 * Renders the export source as delimited text through one template, write(), which builds lines in
 * a string buffer and hands it to a flush callback about every megabyte. writeFile() sends each
 * flush to an unbuffered file and text() gathers them all into a QByteArray. Progress and
 * cancellation are checked every GridExportProgress::Step rows, so a cancel takes effect at the
 * next multiple of Step.
 */
#include "GridExportText.h"

#include "GridExportProgress.h"
#include "GridExportSource.h"

#include "db/DbError.h"

#include <QFile>

#include <cstring>
#include <string>

namespace grid {

namespace {

// Large enough that writing costs one system call per megabyte.
constexpr size_t TamanoBuffer = size_t(1) << 20;

// Wraps the value in quotes and doubles each quote inside it, copying the spans between quotes
// found with memchr: a"b becomes "a""b".
void appendQuoted(std::string &out, const char *data, size_t size)
{
    out.push_back('"');
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const auto *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!quote) {
            out.append(p, size_t(end - p));
            break;
        }
        out.append(p, size_t(quote - p) + 1);
        out.push_back('"');
        p = quote + 1;
    }
    out.push_back('"');
}

// A tab, a line break or a double quote inside an unquoted value would split the row or
// the cell when a spreadsheet reads the clipboard.
bool needsQuotes(const char *data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == '"')
            return true;
    }
    return false;
}

} // namespace

template <typename Flush>
bool GridExportText::write(GridExportProgress &progress, Flush &&flush) const
{
    const auto &columns = m_source.columns();
    std::string out;
    // The slack above the flush threshold lets the row that crosses it finish without
    // reallocating, as long as that row is under 64 KiB.
    out.reserve(TamanoBuffer + 64 * 1024);
    std::string scratch;

    if (m_format.byteOrderMark)
        out += "\xEF\xBB\xBF";
    // The separator goes before every value but the first, or after every value when
    // separatorAfterEach is set: values A and B give "A";"B" as CSV with ';', and A, tab, B, tab
    // on the clipboard.
    auto value = [&](const char *data, size_t size, size_t index) {
        if (index > 0 && !m_format.separatorAfterEach)
            out.push_back(m_format.separator);
        if (m_format.quoted || (m_format.quoteWhenNeeded && needsQuotes(data, size)))
            appendQuoted(out, data, size);
        else
            out.append(data, size);
        if (m_format.separatorAfterEach)
            out.push_back(m_format.separator);
    };

    for (size_t c = 0; c < columns.size(); ++c) {
        const QByteArray title = columns[c].title.toUpper().toUtf8();
        value(title.constData(), size_t(title.size()), c);
    }
    out += "\r\n";

    const qint64 rows = m_source.rowCount();
    for (qint64 r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const db::Cell cell = m_source.cell(r, int(c));
            const db::DataType type = columns[c].type;
            // Binary columns are turned into text through appendText; other values are copied as
            // the server's text, and NULL as an empty value, which CSV still encloses in quotes.
            if (type == db::DataType::Blob || type == db::DataType::VarBytes) {
                scratch.clear();
                GridExportSource::appendText(scratch, cell, type);
                value(scratch.data(), scratch.size(), c);
            } else {
                value(cell.isNull ? "" : cell.data, cell.isNull ? 0 : cell.size, c);
            }
        }
        out += "\r\n";
        // Flushing only at line ends keeps every flush to whole rows.
        if (out.size() >= TamanoBuffer) {
            flush(out);
            out.clear();
        }
        // With Step 1024, the first report is done = 1024, made after r = 1023.
        if ((r + 1) % GridExportProgress::Step == 0) {
            progress.done.store(r + 1, std::memory_order_relaxed);
            if (progress.cancelled.load(std::memory_order_relaxed))
                return false;
        }
    }
    // The last partial buffer, possibly empty; done is then set to the full count.
    flush(out);
    progress.done.store(rows, std::memory_order_relaxed);
    return true;
}

bool GridExportText::writeFile(const QString &path, GridExportProgress &progress) const
{
    QFile file(path);
    // Unbuffered because write() already batches about a megabyte per call.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw db::DbError(QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, file.errorString()));
    bool completo = false;
    try {
        completo = write(progress, [&file, &path](const std::string &bytes) {
            if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                throw db::DbError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
        });
    } catch (const db::DbError &) {
        // Half a file is no export: it goes, and the error is reported.
        file.close();
        file.remove();
        throw;
    }
    file.close();
    if (!completo)
        file.remove();
    return completo;
}

QString GridExportText::text(GridExportProgress &progress) const
{
    QByteArray all;
    const bool completo = write(progress, [&all](const std::string &bytes) {
        all.append(bytes.data(), qsizetype(bytes.size()));
    });
    return completo ? QString::fromUtf8(all) : QString();
}

} // namespace grid
