/*
 * Reads a database's catalogue with one UNION statement and packs it into compact entries whose
 * names all point into one shared text. fLeer streams the rows and dispatches on the kind cell.
 * Tables and routines are indexed by name, columns are collected with their table's index, and
 * parameter text builds up per routine. Columns are then grouped so each table points at a
 * contiguous run, and lookups read spans of the shared text.
 */
#include "EsquemaBase.h"

#include "Connection.h"
#include "SqlNames.h"
#include "SqlText.h"

#include <QHash>

#include <mysql.h>

#include <algorithm>

namespace db {

namespace {

// The kinds of row of the one statement, in its first column.
enum Fila { FilaTabla = 0, FilaColumna = 1, FilaRutina = 2, FilaParametro = 3 };

QStringView fCelda(MYSQL_ROW fila, const unsigned long *largos, int i, QString &buffer)
{
    // A NULL cell gives a null string. The view points into `buffer`, so it holds only until that
    // buffer is reused.
    buffer = fila[i] ? QString::fromUtf8(fila[i], qsizetype(largos[i])) : QString();
    return buffer;
}

} // namespace

// Sorting by kind puts every table row before the column rows and every routine row before the
// parameter rows, so fLeer finds each owner already read.
QString EsquemaBase::fSentencia(const QString &base)
{
    const QString b = fLiteralCadena(base);
    // One statement, one round trip: tables, columns, routines and parameters as rows of
    // seven cells told apart by the first. Columns and parameters come in their order.
    return QStringLiteral(
               "SELECT 0, TABLE_NAME, TABLE_TYPE, NULL, NULL, NULL, 0 FROM information_schema.TABLES "
               "WHERE TABLE_SCHEMA = %1 "
               "UNION ALL SELECT 1, TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, COLUMN_KEY, NULL, ORDINAL_POSITION "
               "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = %1 "
               "UNION ALL SELECT 2, ROUTINE_NAME, ROUTINE_TYPE, NULL, NULL, NULL, 0 "
               "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 "
               "UNION ALL SELECT 3, SPECIFIC_NAME, ROUTINE_TYPE, PARAMETER_NAME, PARAMETER_MODE, DTD_IDENTIFIER, "
               "ORDINAL_POSITION FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = %1 "
               "AND ORDINAL_POSITION > 0 "
               "ORDER BY 1, 2, 7")
        .arg(b);
}

EsquemaBase::Texto EsquemaBase::fGuardar(QStringView s)
{
    // Offsets are 32 bits. A text starts where the shared text ends now, so after 120 characters a
    // 5-character name gets {120, 5}.
    const Texto t{std::uint32_t(m_nombres.size()), std::uint32_t(s.size())};
    m_nombres += s;
    return t;
}

EsquemaBase EsquemaBase::fLeer(Connection &cx, const QString &base)
{
    EsquemaBase e;
    e.m_base = base;
    // Columns arrive grouped by table but may name a table the first rows did not (one
    // created between the two reads); they are gathered per table name first.
    QHash<QString, std::uint32_t> indiceTabla;
    // Each distinct column type text is stored once in m_tipos, and columns keep its 16-bit index.
    QHash<QString, std::uint16_t> indiceTipo;
    struct ColumnaLeida {
        std::uint32_t tabla;
        Columna columna;
    };
    std::vector<ColumnaLeida> leidas;
    // The kind letter is part of the key because a procedure and a function may share a name.
    QHash<QString, std::uint32_t> indiceRutina;   // "P name" / "F name"
    // Holds one entry per routine, in the order of m_rutinas, filled as parameter rows arrive.
    std::vector<QString> parametros;

    ExecResult ignorado;
    cx.executeWithResult(fSentencia(base).toUtf8(), [&](MYSQL_RES *res) {
        QString a, b, c, d, f;
        while (MYSQL_ROW fila = mysql_fetch_row(res)) {
            const unsigned long *largos = mysql_fetch_lengths(res);
            // A missing kind gives -1, which falls to default and is skipped.
            const int tipoFila = fila[0] ? std::atoi(fila[0]) : -1;
            const QStringView nombre = fCelda(fila, largos, 1, a);
            switch (tipoFila) {
            case FilaTabla: {
                Tabla t;
                t.nombre = e.fGuardar(nombre);
                // Any table type containing VIEW counts as a view.
                t.vista = fCelda(fila, largos, 2, b).contains(QLatin1StringView("VIEW"));
                indiceTabla.insert(a, std::uint32_t(e.m_tablas.size()));
                e.m_tablas.push_back(t);
                break;
            }
            case FilaColumna: {
                auto it = indiceTabla.constFind(a);
                // A column whose table was not listed is dropped.
                if (it == indiceTabla.cend())
                    break;
                Columna col;
                col.nombre = e.fGuardar(fCelda(fila, largos, 2, b));
                fCelda(fila, largos, 3, c);
                auto t = indiceTipo.constFind(c);
                if (t == indiceTipo.cend()) {
                    t = indiceTipo.insert(c, std::uint16_t(e.m_tipos.size()));
                    e.m_tipos.append(c);
                }
                col.tipo = *t;
                fCelda(fila, largos, 4, d);
                // Only the key's first letter is kept; an empty key stores 0.
                col.clave = d.isEmpty() ? 0 : char(d.at(0).toLatin1());
                leidas.push_back({*it, col});
                break;
            }
            case FilaRutina: {
                Rutina r;
                r.nombre = e.fGuardar(nombre);
                r.funcion = fCelda(fila, largos, 2, b) == QLatin1StringView("FUNCTION");
                indiceRutina.insert(QString(r.funcion ? u'F' : u'P') + u' ' + a, std::uint32_t(e.m_rutinas.size()));
                e.m_rutinas.push_back(r);
                parametros.emplace_back();
                break;
            }
            case FilaParametro: {
                const bool funcion = fCelda(fila, largos, 2, b) == QLatin1StringView("FUNCTION");
                auto it = indiceRutina.constFind(QString(funcion ? u'F' : u'P') + u' ' + a);
                // Parameters of routines that were not listed are skipped.
                if (it == indiceRutina.cend())
                    break;
                QString &lista = parametros[*it];
                if (!lista.isEmpty())
                    lista += QStringLiteral(", ");
                // The mode is written only when its cell is non-empty, followed by the name as
                // fNombreSQL writes it and then the type text.
                if (!fCelda(fila, largos, 4, d).isEmpty())
                    lista += d + u' ';
                lista += fNombreSQL(fCelda(fila, largos, 3, c).toString());
                lista += u' ';
                lista += fCelda(fila, largos, 5, f);
                break;
            }
            default:
                break;
            }
        }
    }, ignorado);

    // Columns of one table side by side, in their order; the sort is stable.
    std::stable_sort(leidas.begin(), leidas.end(),
                     [](const ColumnaLeida &x, const ColumnaLeida &y) { return x.tabla < y.tabla; });
    e.m_columnas.reserve(leidas.size());
    for (const ColumnaLeida &l : leidas) {
        Tabla &t = e.m_tablas[l.tabla];
        // Because the sort keeps each table's columns together, its first column fixes where its
        // run starts. Table indexes 0,0,1 give table 0 start 0 and count 2, and table 1 start 2
        // and count 1. Tables without columns keep 0 and 0.
        if (t.columnas == 0)
            t.primeraColumna = std::uint32_t(e.m_columnas.size());
        ++t.columnas;
        e.m_columnas.push_back(l.columna);
    }
    // Parameter lists go into the shared text only now, once complete, so each is one contiguous
    // span.
    for (std::size_t i = 0; i < parametros.size(); ++i)
        e.m_rutinas[i].parametros = e.fGuardar(parametros[i]);
    // Spare room is released, which memoria shows because it counts capacity.
    e.m_nombres.squeeze();
    e.m_tablas.shrink_to_fit();
    e.m_rutinas.shrink_to_fit();
    return e;
}

const EsquemaBase::Tabla *EsquemaBase::fTabla(QStringView nombre) const
{
    const Tabla *parecida = nullptr;
    // The scan returns an exact match at once and otherwise keeps the first case-insensitive one.
    // Names of another length are skipped before comparing.
    for (const Tabla &t : m_tablas) {
        const QStringView n = texto(t.nombre);
        if (n.size() != nombre.size())
            continue;
        if (n == nombre)
            return &t;
        if (!parecida && n.compare(nombre, Qt::CaseInsensitive) == 0)
            parecida = &t;
    }
    return parecida;
}

QString EsquemaBase::fCabecera(const Rutina &r) const
{
    // A procedure p1 with parameters "IN a INT" gives CREATE PROCEDURE, then the name as
    // fNombreSQL writes it, then (IN a INT).
    return (r.funcion ? QStringLiteral("CREATE FUNCTION ") : QStringLiteral("CREATE PROCEDURE "))
           + fNombreSQL(nombre(r).toString()) + u'(' + texto(r.parametros).toString() + u')';
}

std::size_t EsquemaBase::memoria() const
{
    std::size_t n = sizeof(*this) + std::size_t(m_nombres.capacity()) * sizeof(QChar)
                    + m_tablas.capacity() * sizeof(Tabla) + m_columnas.capacity() * sizeof(Columna)
                    + m_rutinas.capacity() * sizeof(Rutina) + m_base.capacity() * sizeof(QChar);
    // Each type string adds its object, its characters and a fixed 16 bytes.
    for (const QString &t : m_tipos)
        n += sizeof(QString) + std::size_t(t.capacity()) * sizeof(QChar) + 16;
    return n;
}

} // namespace db
