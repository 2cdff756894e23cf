// Which objects a text's statements create, alter, rename or drop, read through the lexer.
#include "SqlText.h"

#include <initializer_list>

namespace db {

namespace {

struct Pieza {
    SqlToken token;
    bool puntoYComa = false;   // ";" was the delimiter in force where the token stands
};

class LectorDdl {
public:
    LectorDdl(QStringView text, const QString &delimiter) : m_text(text)
    {
        SqlLexer lexer(text, delimiter);
        for (SqlToken t; lexer.next(t);) {
            // The markers of an executable comment are not words: what they hold is code.
            if (t.kind == SqlTokenKind::ExecutableCommentOpen || t.kind == SqlTokenKind::ExecutableCommentClose)
                continue;
            if (t.isCode() || fEsFin(t.kind))
                m_piezas.push_back({t, lexer.delimiter() == u";"});
        }
    }

    std::vector<CambioDdl> fLeer()
    {
        size_t i = 0;
        while (i < m_piezas.size()) {
            if (fEsFin(m_piezas[i].token.kind)) {
                ++i;
                continue;
            }
            const size_t inicio = i;
            const bool compuesta = fSentencia(i);
            i = fFinDeSentencia(inicio, compuesta && m_piezas[inicio].puntoYComa);
        }
        return std::move(m_cambios);
    }

private:
    static bool fEsFin(SqlTokenKind kind)
    {
        return kind == SqlTokenKind::Delimiter || kind == SqlTokenKind::DelimiterCommand;
    }

    bool fFin(size_t i) const { return i >= m_piezas.size() || fEsFin(m_piezas[i].token.kind); }

    bool fPalabra(size_t i, QStringView palabra) const
    {
        if (fFin(i))
            return false;
        const SqlToken &t = m_piezas[i].token;
        return t.kind == SqlTokenKind::Word && m_text.mid(t.start, t.length).compare(palabra, Qt::CaseInsensitive) == 0;
    }

    bool fAlguna(size_t i, std::initializer_list<QStringView> palabras) const
    {
        for (QStringView p : palabras) {
            if (fPalabra(i, p))
                return true;
        }
        return false;
    }

    bool fOperador(size_t i, QStringView op) const
    {
        if (fFin(i))
            return false;
        const SqlToken &t = m_piezas[i].token;
        return t.kind == SqlTokenKind::Operator && m_text.mid(t.start, t.length) == op;
    }

    bool fEsNombre(size_t i) const
    {
        return !fFin(i)
            && (m_piezas[i].token.kind == SqlTokenKind::Word || m_piezas[i].token.kind == SqlTokenKind::QuotedName);
    }

    QString fNombre(size_t i) const
    {
        const SqlToken &t = m_piezas[i].token;
        return fNombreDeToken(m_text.mid(t.start, t.length), t.kind);
    }

    size_t fTrasIfExists(size_t i) const
    {
        if (fPalabra(i, u"IF")) {
            size_t j = i + 1;
            if (fPalabra(j, u"NOT"))
                ++j;
            if (fPalabra(j, u"EXISTS"))
                return j + 1;
        }
        return i;
    }

    // A name at `i`, schema-qualified or not; false when none stands there. `i` moves past it.
    bool fNombreCalificado(size_t &i, QString &esquema, QString &nombre) const
    {
        if (!fEsNombre(i))
            return false;
        esquema.clear();
        nombre = fNombre(i);
        ++i;
        if (fOperador(i, u".") && fEsNombre(i + 1)) {
            esquema = nombre;
            nombre = fNombre(i + 1);
            i += 2;
        }
        return true;
    }

    void pAgregar(ObjetoDdl objeto, AccionDdl accion, size_t &i)
    {
        CambioDdl c{objeto, accion, {}, {}, {}, {}};
        if (fNombreCalificado(i, c.esquema, c.nombre))
            m_cambios.push_back(c);
    }

    // The words CREATE and ALTER take before the kind of object: OR REPLACE, ALGORITHM =,
    // DEFINER = user, SQL SECURITY, TEMPORARY, UNIQUE and the like. `temporal` tells of a
    // TEMPORARY one.
    size_t fTrasModificadores(size_t i, bool &temporal) const
    {
        temporal = false;
        for (;;) {
            if (fPalabra(i, u"TEMPORARY")) {
                temporal = true;
                ++i;
            } else if (fPalabra(i, u"DEFINER") && fOperador(i + 1, u"=")) {
                i += 2;
                if (fPalabra(i, u"CURRENT_USER") || fPalabra(i, u"CURRENT_ROLE")) {
                    ++i;
                    if (fOperador(i, u"(") && fOperador(i + 1, u")"))
                        i += 2;
                } else if (!fFin(i)) {
                    ++i;   // the user: a name or a string
                    if (!fFin(i) && m_piezas[i].token.kind == SqlTokenKind::Variable)
                        ++i;   // @host
                    else if (fOperador(i, u"@"))
                        i += 2;   // @'host', @`host`
                }
            } else if (fAlguna(i, {u"OR", u"REPLACE", u"ALGORITHM", u"UNDEFINED", u"MERGE", u"TEMPTABLE", u"DEFINER",
                                   u"SQL", u"SECURITY", u"INVOKER", u"AGGREGATE", u"UNIQUE", u"FULLTEXT", u"SPATIAL",
                                   u"ONLINE", u"OFFLINE", u"IGNORE"})
                       || fOperador(i, u"=")) {
                ++i;
            } else {
                return i;
            }
        }
    }

    // The kind of object the word at `i` names, for CREATE, ALTER and DROP.
    bool fObjeto(size_t i, ObjetoDdl &objeto) const
    {
        struct Par {
            QStringView palabra;
            ObjetoDdl objeto;
        };
        static const Par pares[] = {{u"TABLE", ObjetoDdl::Tabla},         {u"VIEW", ObjetoDdl::Vista},
                                    {u"PROCEDURE", ObjetoDdl::Procedimiento}, {u"FUNCTION", ObjetoDdl::Funcion},
                                    {u"TRIGGER", ObjetoDdl::Trigger},     {u"EVENT", ObjetoDdl::Evento},
                                    {u"DATABASE", ObjetoDdl::BaseDeDatos}, {u"SCHEMA", ObjetoDdl::BaseDeDatos}};
        for (const Par &p : pares) {
            if (fPalabra(i, p.palabra)) {
                objeto = p.objeto;
                return true;
            }
        }
        return false;
    }

    // Classifies the statement starting at `i`. True when it creates a routine, trigger or
    // event, whose body may hold the delimiter.
    bool fSentencia(size_t i)
    {
        if (fPalabra(i, u"CREATE"))
            return fCrear(i + 1);
        if (fPalabra(i, u"ALTER"))
            pAlterar(i + 1);
        else if (fPalabra(i, u"DROP"))
            pEliminar(i + 1);
        else if (fPalabra(i, u"RENAME") && (fPalabra(i + 1, u"TABLE") || fPalabra(i + 1, u"TABLES")))
            pRenombrarTablas(i + 2);
        return false;
    }

    bool fCrear(size_t i)
    {
        bool temporal = false;
        i = fTrasModificadores(i, temporal);
        if (fPalabra(i, u"INDEX")) {
            pIndice(i + 1);
            return false;
        }
        ObjetoDdl objeto;
        if (temporal || !fObjeto(i, objeto))
            return false;
        i = fTrasIfExists(i + 1);
        pAgregar(objeto, AccionDdl::Crear, i);
        return objeto == ObjetoDdl::Procedimiento || objeto == ObjetoDdl::Funcion || objeto == ObjetoDdl::Trigger
            || objeto == ObjetoDdl::Evento;
    }

    // CREATE INDEX name ON table, DROP INDEX name ON table: the table changes.
    void pIndice(size_t i)
    {
        i = fTrasIfExists(i);
        QString esquema, nombre;
        if (!fNombreCalificado(i, esquema, nombre))
            return;
        while (!fFin(i) && !fPalabra(i, u"ON"))
            ++i;
        if (fPalabra(i, u"ON")) {
            ++i;
            pAgregar(ObjetoDdl::Tabla, AccionDdl::Modificar, i);
        }
    }

    void pAlterar(size_t i)
    {
        bool temporal = false;
        i = fTrasModificadores(i, temporal);
        ObjetoDdl objeto;
        if (!fObjeto(i, objeto))
            return;
        i = fTrasIfExists(i + 1);
        CambioDdl c{objeto, AccionDdl::Modificar, {}, {}, {}, {}};
        // ALTER DATABASE without a name changes the default database, which no list names.
        if (objeto == ObjetoDdl::BaseDeDatos
            && fAlguna(i, {u"DEFAULT", u"CHARACTER", u"CHARSET", u"COLLATE", u"COMMENT", u"UPGRADE"}))
            return;
        if (!fNombreCalificado(i, c.esquema, c.nombre))
            return;
        if (objeto == ObjetoDdl::Tabla || objeto == ObjetoDdl::Evento) {
            // RENAME [TO | AS] new, outside parentheses; RENAME COLUMN, INDEX and KEY rename
            // parts of the table.
            int nivel = 0;
            for (; !fFin(i); ++i) {
                if (fOperador(i, u"("))
                    ++nivel;
                else if (fOperador(i, u")"))
                    --nivel;
                else if (nivel == 0 && fPalabra(i, u"RENAME")
                         && !fAlguna(i + 1, {u"COLUMN", u"INDEX", u"KEY", u"CONSTRAINT"})) {
                    size_t j = i + 1;
                    if (fAlguna(j, {u"TO", u"AS"}))
                        ++j;
                    QString esquema, nombre;
                    if (fNombreCalificado(j, esquema, nombre)) {
                        c.esquemaAnterior = c.esquema;
                        c.anterior = c.nombre;
                        c.esquema = esquema.isEmpty() ? c.esquemaAnterior : esquema;
                        c.nombre = nombre;
                        c.accion = AccionDdl::Renombrar;
                    }
                }
            }
        }
        m_cambios.push_back(c);
    }

    void pEliminar(size_t i)
    {
        if (fPalabra(i, u"TEMPORARY"))
            return;
        if (fPalabra(i, u"INDEX")) {
            pIndice(i + 1);
            return;
        }
        ObjetoDdl objeto;
        if (!fObjeto(i, objeto))
            return;
        i = fTrasIfExists(i + 1);
        pAgregar(objeto, AccionDdl::Eliminar, i);
        // DROP TABLE and DROP VIEW take a list.
        if (objeto == ObjetoDdl::Tabla || objeto == ObjetoDdl::Vista) {
            while (fOperador(i, u",")) {
                ++i;
                pAgregar(objeto, AccionDdl::Eliminar, i);
            }
        }
    }

    // RENAME TABLE a [WAIT n | NOWAIT] TO b [, c TO d ...]
    void pRenombrarTablas(size_t i)
    {
        for (;;) {
            CambioDdl c{ObjetoDdl::Tabla, AccionDdl::Renombrar, {}, {}, {}, {}};
            if (!fNombreCalificado(i, c.esquemaAnterior, c.anterior))
                return;
            if (fPalabra(i, u"WAIT"))
                i += 2;
            else if (fPalabra(i, u"NOWAIT"))
                ++i;
            if (!fPalabra(i, u"TO"))
                return;
            ++i;
            if (!fNombreCalificado(i, c.esquema, c.nombre))
                return;
            m_cambios.push_back(c);
            if (!fOperador(i, u","))
                return;
            ++i;
        }
    }

    // Where the next statement starts: after the delimiter that ends the one at `i`, or,
    // for a compound body under ";", after the next DELIMITER line.
    size_t fFinDeSentencia(size_t i, bool hastaDelimiter) const
    {
        while (i < m_piezas.size()) {
            const SqlTokenKind k = m_piezas[i].token.kind;
            if (k == SqlTokenKind::DelimiterCommand || (!hastaDelimiter && k == SqlTokenKind::Delimiter))
                return i + 1;
            ++i;
        }
        return i;
    }

    QStringView m_text;
    std::vector<Pieza> m_piezas;
    std::vector<CambioDdl> m_cambios;
};

} // namespace

std::vector<CambioDdl> fCambiosDdl(QStringView text, const QString &delimiter)
{
    return LectorDdl(text, delimiter).fLeer();
}

} // namespace db
