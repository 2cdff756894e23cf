#pragma once

#include "CatalogoObjetos.h"
#include "Session.h"
#include "TTexto.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/Query.h"

#include <QString>
#include <QStringList>

#include <vector>

// One entry of the column type table: an upper-case MySQL type name and its group
// ("NUMERICO", "TEXTO", "FECHA" or "OTROS").
struct oTipo {
    QString nombreTipo;
    QString categoria;
};

// The data module: the program's one server connection, the result sets the main window and
// the structure views share, the column type table and the hand-over fields of the table
// drag-and-drop. One instance lives for the whole run (see d()).
class Td {
public:
    Td();
    ~Td();
    Td(const Td &) = delete;
    Td &operator=(const Td &) = delete;

    // Declared first so that it outlives every query bound to it.
    Session sesion;
    // The session's connection, the one every window works on.
    db::Connection &cx;

    db::Query qdatabase;
    db::Query tablas;
    db::Query campos;
    db::Query trig;
    db::Query indices;
    db::Query qestruc;
    db::Query proc;
    db::Query func;
    db::Query eventos;

    db::DataSource dsqdatabase;
    db::DataSource dstablas;
    db::DataSource dscampos;
    db::DataSource dstrig;
    db::DataSource dsindices;
    db::DataSource dsqestruc;
    db::DataSource dsproc;
    db::DataSource dsfunc;
    db::DataSource dseventos;

    // The tables query; the main window appends its ORDER BY clause to this text.
    TTexto txttable;

    QString stablasel;           // table last picked in the main window's tables list
    QString sobjeto;             // kind of object being dragged ("tabla")
    int NumeroVentanaQuery = 0;  // query windows opened so far, used in their captions

    std::vector<oTipo> oLTipos;

    // The lists' statements and orders, and the change signal every list follows.
    CatalogoObjetos catalogo;

    // "varchar(50)" -> "varchar"; a text without "(" is returned unchanged.
    static QString fnTipo_Columna(const QString &s);
    // "decimal(10,2)" -> "10,2", "int(11) unsigned" -> "11 unsigned"; "" without "(".
    static QString fnSize_Columna(const QString &s);

    // Opens `indices` on a table's indexes. SHOW INDEX takes a name, which a bound
    // parameter would turn into a text literal, so the table goes into the statement
    // through the identifier quoter.
    void pAbrirIndices(const QString &tabla);

    // Called before the connection is used after a pause: when the server dropped the
    // session, connects again with the same server, user and default database. True when
    // it had to reconnect (the result sets bound to the connection are then closed).
    bool pReconectar() { return sesion.reconnect(); }

    // The columns of the server's table list the tables grid is meant to show; newer
    // servers add more (MariaDB: MAX_INDEX_LENGTH, TEMPORARY).
    static const QStringList &camposTablas();

    // Texts the result sets get when the module is created.
    static QString sqlTablas();
    static QString sqlProcedimientos();
    static QString sqlFunciones();
    static QString sqlEventos();

private:
    void DataModuleCreate();
};

// The program's data module: the instance created first (by main) and not yet destroyed.
// Tests that create their own Td get theirs.
Td &d();
