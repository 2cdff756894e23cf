#include "GridLayoutStore.h"

#include "DataSetModel.h"
#include "GridColumnas.h"
#include "GridLayoutCodec.h"
#include "GridOptionsMenu.h"
#include "GridPrompts.h"
#include "TcustomDBGrid7.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>

#include <vector>
#include <QSaveFile>
#include <QStandardPaths>

namespace grid {

const QString GridLayoutStore::SufijoColumnas = QStringLiteral("_columnas.dat");
const QString GridLayoutStore::SufijoColor = QStringLiteral("_color.dat");
const QString GridLayoutStore::SufijoOtros = QStringLiteral("_otros.dat");
const QString GridLayoutStore::SufijoColPred = QStringLiteral("_colpred.dat");

namespace {

// Written whole or not at all: two windows of one class closing together, or a crash
// while writing, never leave half a file behind.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool writeLine(const QString &path, const QString &line)
{
    return writeFile(path, (line + QStringLiteral("\r\n")).toUtf8());
}

// The lines of a text file, without their line ends; false when it cannot be read.
bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return false;
    lines.clear();
    if (text.isEmpty())
        return true;
    lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return true;
}

} // namespace

GridLayoutStore::GridLayoutStore(TcustomDBGrid7 *grid) : m_grid(grid)
{
    DataSetModel *model = grid->dataSetModel();
    model->setColumnLooks(&m_looks);
    QObject::connect(model, &DataSetModel::modelAboutToBeReset, grid, [this] { rememberColumns(); });
    QObject::connect(model, &DataSetModel::columnsChanged, grid, [this] { applyToHeader(); });
}

QString GridLayoutStore::fCarpeta()
{
    QString base;
#ifdef Q_OS_WIN
    // The roaming application-data folder, which Qt names only with the program's own
    // subfolder appended.
    if (!QStandardPaths::isTestModeEnabled())
        base = qEnvironmentVariable("APPDATA");
#endif
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString path = QDir::cleanPath(base + QStringLiteral("/vey/ConfigGRID"));
    QDir().mkpath(path);
    return path;
}

QString GridLayoutStore::fCargarRutaDirectorio()
{
    FDirTemp = fCarpeta();
    return FDirTemp;
}

void GridLayoutStore::pCargarNombresArchivos()
{
    const QString base = fCargarRutaDirectorio() + u'/' + m_grid->NombreUnicoArchivo();
    FNombreFileCol = base + SufijoColumnas;
    FNombreFileColor = base + SufijoColor;
    FNombreFileOtros = base + SufijoOtros;
    FNombreFileColPred = base + SufijoColPred;
}

void GridLayoutStore::debugStep(const QString &text) const
{
    if (m_grid->ShowDebug())
        pAvisar(m_grid, text);
}

// ---------------------------------------------------------------- saving

void GridLayoutStore::pGuardarGrid()
{
    pCargarNombresArchivos();
    // A grid whose dataset went away before it (a window's query dies before its child
    // widgets) keeps the columns it showed last.
    const QList<GridLayoutColumn> shown = m_grid->ColumnCount() > 0 ? columns() : m_lastSeen;
    if (FNombreFileCol.trimmed().size() > 13)
        writeFile(FNombreFileCol, GridLayoutCodec::encode(shown));
    if (FNombreFileColor.trimmed().size() > 10)
        writeLine(FNombreFileColor, QString::number(int(m_grid->Formato())));
    if (FNombreFileOtros.trimmed().size() > 10)
        writeLine(FNombreFileOtros, m_grid->UseFLocate() ? QStringLiteral("SI") : QStringLiteral("NO"));
    if (!m_grid->ColumnaPredeterminada().trimmed().isEmpty())
        writeLine(FNombreFileColPred, m_grid->ColumnaPredeterminada());
}

// ---------------------------------------------------------------- loading

void GridLayoutStore::pCargarColumnas()
{
    if (m_grid->isDestroying())
        return;
    debugStep(QStringLiteral("1"));
    fCargarRutaDirectorio();
    debugStep(QStringLiteral("1.5"));
    pCargarNombresArchivos();
    debugStep(QStringLiteral("2"));
    if (QFile::exists(FNombreFileCol)) {
        debugStep(QStringLiteral("antes de load from file nombre file col"));
        debugStep(FNombreFileCol);
        // A file this program cannot read goes away; the next save writes a good one.
        if (!pCargarColumnasDeArchivo())
            QFile::remove(FNombreFileCol);
    }
    debugStep(QStringLiteral("3"));
    if (QFile::exists(FNombreFileOtros)) {
        QStringList lines;
        if (readLines(FNombreFileOtros, lines)) {
            if (!lines.isEmpty()) {
                if (lines.first() == QLatin1String("SI"))
                    m_grid->setUseFLocate(true);
                else if (lines.first() == QLatin1String("NO"))
                    m_grid->setUseFLocate(false);
            }
            debugStep(QStringLiteral("4"));
            for (QAction *a : m_grid->popUp()->actionsWithTag(11))
                a->setChecked(m_grid->UseFLocate());
        } else {
            QFile::remove(FNombreFileOtros);
        }
    }
    debugStep(QStringLiteral("5"));
    debugStep(QStringLiteral("6"));
    m_grid->pAplicarFormato();
    debugStep(QStringLiteral("7"));
}

bool GridLayoutStore::pCargarColumnasDeArchivo()
{
    if (!QFile::exists(FNombreFileCol)) {
        applyColumns({});
        return true;
    }
    // The whole file is checked before any of it is applied: a bad file leaves the
    // columns as they were.
    QFile file(FNombreFileCol);
    QList<GridLayoutColumn> read;
    if (!file.open(QIODevice::ReadOnly) || !GridLayoutCodec::decode(file.readAll(), read))
        return false;
    applyColumns(read);
    return true;
}

void GridLayoutStore::pCargarColPred()
{
    if (m_grid->isLoading() || m_grid->isDestroying())
        return;
    pCargarNombresArchivos();
    if (!QFile::exists(FNombreFileColPred))
        return;
    QStringList lines;
    if (!readLines(FNombreFileColPred, lines) || lines.isEmpty()) {
        QFile::remove(FNombreFileColPred);
        return;
    }
    m_grid->setColumnaPredeterminada(lines.first());
}

// ---------------------------------------------------------------- columns

// QHeaderView answers 0 for the size of a hidden section; its real width shows only
// while it is shown, so it is shown for a moment without telling the view.
int GridLayoutStore::hiddenWidth(int logical) const
{
    QHeaderView *header = m_grid->horizontalHeader();
    const bool blocked = header->blockSignals(true);
    header->showSection(logical);
    const int width = header->sectionSize(logical);
    header->hideSection(logical);
    header->blockSignals(blocked);
    return width;
}

QList<GridLayoutColumn> GridLayoutStore::columns() const
{
    QList<GridLayoutColumn> list;
    const QHeaderView *header = m_grid->horizontalHeader();
    const DataSetModel *model = m_grid->dataSetModel();
    const QStringList names = model->columnNames();
    for (int i = 0; i < header->count(); ++i) {
        const int logical = header->logicalIndex(i);
        if (logical < 0 || logical >= names.size())
            continue;
        const GridLayoutColumn *look = m_looks.find(names[logical]);
        GridLayoutColumn c = look ? *look : GridLayoutColumn();
        c.fieldName = names[logical];
        c.occurrence = 0;
        for (int j = 0; j < logical; ++j)
            c.occurrence += names[j] == c.fieldName ? 1 : 0;
        c.title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        c.visible = !header->isSectionHidden(logical);
        c.width = c.visible ? header->sectionSize(logical) : hiddenWidth(logical);
        list << c;
    }
    return list;
}

void GridLayoutStore::rememberColumns()
{
    if (m_grid->ColumnCount() > 0 && !m_grid->isDestroying())
        m_lastSeen = columns();
}

void GridLayoutStore::applyColumns(const QList<GridLayoutColumn> &columns)
{
    m_fromFile = columns;
    m_looks.clear();
    for (const GridLayoutColumn &c : columns)
        m_looks.set(c);
    m_grid->dataSetModel()->columnLooksChanged();
    if (columns.isEmpty() && m_grid->ColumnCount() > 0 && !m_grid->isDestroying()) {
        m_grid->m_columnas->columnasNuevas();   // back to the dataset's default columns
        m_grid->pColocarFiltros();
        return;
    }
    applyToHeader();
}

void GridLayoutStore::setColumnLook(const GridLayoutColumn &look)
{
    m_looks.set(look);
    m_grid->dataSetModel()->columnLooksChanged();
}

void GridLayoutStore::applyToHeader()
{
    QHeaderView *header = m_grid->horizontalHeader();
    if (m_fromFile.isEmpty() || header->count() == 0 || m_grid->isDestroying())
        return;
    const QStringList names = m_grid->dataSetModel()->columnNames();
    m_grid->m_moviendoColumnas = true;
    int position = 0;
    // Each entry takes the column of its very name and occurrence, else the first not yet
    // taken of its name in another case (a statement rewritten since): "select a.id, b.id"
    // and "a.id, b.ID" keep a layout per column.
    std::vector<bool> taken(size_t(names.size()), false);
    const auto exact = [&](const GridLayoutColumn &c) {
        int seen = 0;
        for (int i = 0; i < names.size(); ++i) {
            if (names[i] == c.fieldName && seen++ == c.occurrence)
                return taken[size_t(i)] ? -1 : i;
        }
        return -1;
    };
    const auto folded = [&](const QString &name) {
        for (int i = 0; i < names.size(); ++i) {
            if (!taken[size_t(i)] && names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    for (const GridLayoutColumn &c : std::as_const(m_fromFile)) {
        int logical = exact(c);
        if (logical < 0)
            logical = folded(c.fieldName);
        if (logical >= 0)
            taken[size_t(logical)] = true;
        if (logical < 0 || logical >= header->count())
            continue;
        const int from = header->visualIndex(logical);
        if (from != position)
            header->moveSection(from, position);
        header->resizeSection(logical, c.width);
        header->setSectionHidden(logical, !c.visible);
        ++position;
    }
    m_grid->m_moviendoColumnas = false;
    m_grid->pAnchoColumnas();
    m_grid->pColocarFiltros();
}

} // namespace grid
