#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace db {

class Connection;

// What a database holds, as completion needs it: tables and views with their columns
// (name, type, key) and routines with their parameter lists. Names live in one shared
// text and the entries only point into it, so a database of a hundred thousand columns
// costs a few megabytes and a handful of allocations.
class EsquemaBase {
public:
    struct Texto {
        std::uint32_t inicio = 0;
        std::uint32_t largo = 0;
    };
    struct Columna {
        Texto nombre;
        std::uint16_t tipo = 0;   // index into tipos()
        char clave = 0;           // COLUMN_KEY's first letter: 'P' (PRI), 'U' (UNI), 'M' (MUL), 0
    };
    struct Tabla {
        Texto nombre;
        bool vista = false;
        std::uint32_t primeraColumna = 0;
        std::uint32_t columnas = 0;
    };
    struct Rutina {
        Texto nombre;
        bool funcion = false;
        Texto parametros;   // "IN a INT, OUT b DECIMAL(10,2)", as a CREATE header writes them
    };

    const QString &base() const { return m_base; }
    const std::vector<Tabla> &tablas() const { return m_tablas; }
    const std::vector<Rutina> &rutinas() const { return m_rutinas; }
    const QStringList &tipos() const { return m_tipos; }

    QStringView texto(Texto t) const { return QStringView(m_nombres).mid(t.inicio, t.largo); }
    QStringView nombre(const Tabla &t) const { return texto(t.nombre); }
    QStringView nombre(const Columna &c) const { return texto(c.nombre); }
    QStringView nombre(const Rutina &r) const { return texto(r.nombre); }
    const QString &tipo(const Columna &c) const { return m_tipos.at(c.tipo); }
    // The columns of a table, in their order in the table.
    const Columna *columnas(const Tabla &t) const { return m_columnas.data() + t.primeraColumna; }

    // The table or view called `nombre`: the one written so, or else the one that reads the
    // same without regard to case; nullptr when there is none.
    const Tabla *fTabla(QStringView nombre) const;
    // The routine a CREATE header would write, as GenerarLlamadaSQL reads headers.
    QString fCabecera(const Rutina &r) const;

    // Bytes held, containers' spare room included.
    std::size_t memoria() const;

    // Reads `base`'s catalogue through `cx` in one statement. Raises DbError.
    static EsquemaBase fLeer(Connection &cx, const QString &base);
    // The statement fLeer sends.
    static QString fSentencia(const QString &base);

private:
    Texto fGuardar(QStringView s);

    QString m_base;
    QString m_nombres;
    QStringList m_tipos;
    std::vector<Tabla> m_tablas;
    std::vector<Columna> m_columnas;
    std::vector<Rutina> m_rutinas;
};

} // namespace db
