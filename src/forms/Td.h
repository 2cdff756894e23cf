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

class ChildWindowHost;

// One entry of the column type table: an upper-case MySQL type name and its group
// ("NUMERICO", "TEXTO", "FECHA" or "OTROS").
struct oTipo {
    QString nombreTipo;
    QString categoria;
};

// The data module of one session: its server connection, the result sets the main window and
// the structure views share, the column type table and the hand-over fields of the table
// drag-and-drop. Each main window owns one; its child windows are given it when they are
// made, so two main windows on two servers never share a statement, a list or a catalogue.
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

    // The lists' statements and orders, and the change signal every list follows. The
    // completion catalogues of the session hang from it (CatalogoEsquema::de).
    CatalogoObjetos catalogo;

    // The main window that owns the session and places its child windows; nullptr for a
    // session without one (a test's), whose windows stand alone.
    ChildWindowHost *anfitrion = nullptr;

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

    // ---- re-runnable DDL of routines, triggers and events: a DROP ... IF EXISTS line, a line
    // holding one blank, the CREATE text with its keywords normalised, and a closing blank
    // line. Names that need quoting are quoted in the DROP line; plain ones stay bare.
    // The open one-row result of SHOW CREATE PROCEDURE / SHOW CREATE FUNCTION.
    static QStringList fExtraerST(const db::Query &datos);
    static QStringList fExtraerFT(const db::Query &datos);
    // The current row of a trigger listing (SHOW TRIGGERS); the dataset does not move.
    static QStringList fExtraerTrigger(const db::Query &datos);
    // The keyword normalisation of one line (lower-case "if ", "set ", "select ", "from "...
    // written in capitals with blanks added), applied only to whole words in code: strings,
    // comments, quoted names, qualified names and longer identifiers stay as they are.
    static QString fNormalizarLinea(const QString &linea);
    // The same over a whole text, so a comment or string spanning lines is seen whole.
    static QString fNormalizarTexto(const QString &texto);
    // The editor text of an event: the DROP line, an empty line, and the CREATE EVENT text
    // on one line broken before its ON, DO, BEGIN and END words.
    static QString fTextoEvento(const QString &createEvent, const QString &nombre);
    // A text cut into lines at CR LF, CR and LF.
    static QStringList fLineas(const QString &texto);

    // Texts the result sets get when the module is created.
    static QString sqlTablas();
    static QString sqlProcedimientos();
    static QString sqlFunciones();
    static QString sqlEventos();

private:
    void DataModuleCreate();
};
