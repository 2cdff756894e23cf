#pragma once

#include "db/Executor.h"
#include "db/SqlText.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <vector>

class Td;

namespace db {
class Query;
}

// The kinds of objects the program lists, changes, edits and shows in its windows: the one
// set of kinds every layer uses, the same the SQL-text toolkit reads from a statement (a list
// is named by the kind it shows; views are shown in the tables list).
using TipoObjeto = db::ObjetoDdl;
enum class TipoCambio { Creado, Modificado, Eliminado, Renombrado };

// Something in the program created, changed, dropped or renamed an object (`anterior` is the
// old name of a renamed one).
struct CambioObjeto {
    TipoObjeto tipo = TipoObjeto::Tabla;
    TipoCambio cambio = TipoCambio::Modificado;
    QString nombre;
    QString anterior;
};
Q_DECLARE_METATYPE(CambioObjeto)


// The live catalogue of the server's objects: it owns the statements of the lists (the data
// module's shared result sets), keeps how each is ordered, loads them off the GUI thread
// behind the wait form, and tells every listener when anything in the program changed an
// object. Whoever changes an object calls pNotificar; the list that shows the object
// reloads, and `cambiado` reaches the main window's lists and any window that follows it.
class CatalogoObjetos : public QObject {
    Q_OBJECT
public:
    // A list's order: by `columna`, descending or not.
    struct Orden {
        QString columna;
        bool descendente = false;
    };

    explicit CatalogoObjetos(Td &datos);

    // The list that shows objects of kind `tipo` (a view: the tables list).
    static TipoObjeto fListaDe(TipoObjeto tipo) { return tipo == TipoObjeto::Vista ? TipoObjeto::Tabla : tipo; }

    db::Query &consulta(TipoObjeto lista) const;
    // The column of a list that holds the objects' names.
    static QString fCampoNombre(TipoObjeto lista);
    const Orden &orden(TipoObjeto lista) const;

    // The open database, whose objects the lists show (empty: none).
    const QString &baseDatos() const { return m_baseDatos; }

    // Orders the list and loads it again. The tables are always ordered by name.
    void pOrdenar(TipoObjeto lista, const QString &columna, bool descendente);
    // A click on a list's title: ordered by that column in the other direction than now.
    void pInvertirOrden(TipoObjeto lista, const QString &columna);
    // Loads the list again with its statement and order.
    void pCargar(TipoObjeto lista);
    // Opens `baseDatos`'s lists in one run behind one wait form, the tables and events back
    // in their first order; `antes` runs first in the same run (switching the session's
    // default database, for example).
    void pCargarBase(const QString &baseDatos, const db::Executor::Job &antes = {});
    // Opens again, as they were, the lists a lost session closed: the databases, and the
    // object lists when `objetos`.
    void pRestaurar(bool objetos);
    // Forgets the open database (its lists stay as they are until the next load).
    void pCerrarBase();

    // Something in the program changed an object: the list showing it loads again (when it
    // is loaded at all) and `cambiado` is emitted. A failing reload raises db::DbError
    // after the signal went out.
    void pNotificar(const CambioObjeto &cambio);
    // Statements the user ran by hand succeeded: each object they created, altered, renamed
    // or dropped in the open database (or each database) is notified as above. Objects of
    // other databases are none of the lists' business. `delimitador` as db::fCambiosDdl.
    void pNotificarSentencias(QStringView sql, const QString &delimitador = QStringLiteral(";"));

signals:
    void cambiado(const CambioObjeto &cambio);
    // A list, or the whole set of a database, was loaded again from the server.
    void recargada();

private:
    QString fTexto(TipoObjeto lista) const;
    void pAbrir(db::Query &consulta);
    static int fIndice(TipoObjeto lista) { return int(fListaDe(lista)); }

    Td &m_datos;
    QString m_baseDatos;
    Orden m_ordenes[7];
    // Queries collected while pCargarBase gathers its one run.
    std::vector<db::Query *> *m_porAbrir = nullptr;
    bool m_notificando = false;   // pNotificar reloads a list
};
