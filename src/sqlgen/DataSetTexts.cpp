#include "DataSetTexts.h"

#include "ColumnTools.h"
#include "FieldValues.h"
#include "TextFormat.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlNames.h"

#include <QDateTime>

namespace sqlgen {

namespace {

const QString Separador = QStringLiteral(", ");
const QString Nulo = QStringLiteral("NULL");

// Field classes as the generators tell them apart.
enum class Clase { Numero, Texto, FechaHora, Fecha, Otra };

Clase fClase(const db::Field &campo)
{
    const QString nombre = campo.className().toLower();
    if (nombre == u"tintegerfield" || nombre == u"tlargeintfield" || nombre == u"tfloatfield"
        || nombre == u"tbcdfield")
        return Clase::Numero;
    if (nombre == u"twidestringfield" || nombre == u"tansistringfield" || nombre == u"tstringfield"
        || nombre == u"tmemofield")
        return Clase::Texto;
    if (nombre == u"tdatetimefield")
        return Clase::FechaHora;
    if (nombre == u"tdatefield")
        return Clase::Fecha;
    return Clase::Otra;
}

// A date or date-time cell in the given format. A null counts as the zero date-time
// (1899-12-30 00:00) and a value the type cannot hold keeps as much of the server's text
// as the format shows.
QString fFechaFormateada(const db::Field &campo, const db::Cell &celda, const QString &formato)
{
    static const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0));
    if (celda.isNull)
        return cero.toString(formato);
    const QVariant v = campo.valueOf(celda);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(formato);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay().toString(formato);
    return campo.textOf(celda).left(formato.size());
}

const QString FormatoFechaHora = QStringLiteral("yyyy-MM-dd hh:mm");
const QString FormatoFecha = QStringLiteral("yyyy-MM-dd");

void pComprobarAbierta(const db::Query &query)
{
    if (!query.isActive())
        throw db::DbError(QStringLiteral("No se puede recorrer: la consulta está cerrada"));
}

// A date between double quotes. A missing date stays NULL: a made-up date would be
// written back as data.
QString fValorFecha(const db::Field &campo, const db::Cell &celda)
{
    if (celda.isNull)
        return Nulo;
    return u'"' + fFechaFormateada(campo, celda, fClase(campo) == Clase::Fecha ? FormatoFecha : FormatoFechaHora) + u'"';
}

// One item of a value list with its trailing ", "; nothing for classes a list leaves out.
QString fValorLista(const db::Field &campo, const db::Cell &celda)
{
    switch (fClase(campo)) {
    case Clase::Numero:
        // Decimals with a point whatever the locale, so the list reads as numbers.
        return fValorSQL(campo, celda) + Separador;
    case Clase::Texto:
        return (celda.isNull ? Nulo : campo.textOf(celda)) + Separador;
    case Clase::FechaHora:
    case Clase::Fecha:
        return fValorFecha(campo, celda) + Separador;
    case Clase::Otra:
        break;
    }
    return {};
}

// A cell as spreadsheets read it from the clipboard: a tab, a line break or a double quote
// inside would split the row or the cell, so such a text goes between double quotes with
// its inner ones doubled.
QString fCeldaParaHoja(const QString &texto)
{
    for (const QChar c : texto) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'"') {
            QString escrito = texto;
            escrito.replace(u'"', QStringLiteral("\"\""));
            return u'"' + escrito + u'"';
        }
    }
    return texto;
}

} // namespace

QString fTablaDelResultado(const db::Query &query)
{
    QString tabla;
    for (int i = 0; i < query.fieldCount(); ++i) {
        const db::Field &campo = query.field(i);
        if (campo.baseTable().isEmpty())
            continue;
        if (!tabla.isEmpty() && campo.baseTable() != tabla)
            return {};
        tabla = campo.baseTable();
    }
    return tabla;
}

ColumnasGrid fColumnasDeQuery(const db::Query &query)
{
    ColumnasGrid columnas;
    for (int i = 0; i < query.fieldCount(); ++i) {
        const db::Field &campo = query.field(i);
        columnas.append({i, campo.displayLabel(), campo.visible()});
    }
    return columnas;
}

QString fTextoParaExcel(const db::Query &query, const ColumnasGrid &columnas)
{
    pComprobarAbierta(query);
    auto linea = [&](auto texto) {
        QString s;
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            if (!columnas.at(i).visible)
                continue;
            if (i > 0)
                s += u'\t';
            s += texto(columnas.at(i));
        }
        return s;
    };
    QStringList lineas;
    lineas << linea([](const ColumnaGrid &c) { return fCeldaParaHoja(c.titulo.toUpper()); });
    for (int fila = 0; fila < query.rowCount(); ++fila) {
        lineas << linea([&](const ColumnaGrid &c) {
            if (c.campo < 0 || c.campo >= query.fieldCount())
                return QString();
            return fCeldaParaHoja(query.field(c.campo).textOf(query.cellAt(fila, c.campo)));
        });
    }
    return fTextoDeLineas(lineas);
}

QString fTextoColumnaComoLista(const db::Query &query, const ColumnasGrid &columnas,
                               const QString &campo)
{
    pComprobarAbierta(query);
    const db::Field *elegido = nullptr;
    for (const ColumnaGrid &c : columnas) {
        if (c.campo < 0 || c.campo >= query.fieldCount())
            continue;
        const db::Field &f = query.field(c.campo);
        if (f.fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            elegido = &f;
    }
    QString texto;
    for (int fila = 0; fila < query.rowCount(); ++fila)
        texto += elegido ? fValorLista(*elegido, query.cellAt(fila, elegido->index())) : Separador;
    return fTextoDeLineas({texto});
}

QString fTextoUpdates(const db::Query &query, const ColumnasGrid &columnas,
                      const QString &tabla, const QString &campoClave)
{
    pComprobarAbierta(query);
    const db::Field &clave = query.fieldByName(campoClave);
    QList<const db::Field *> campos;
    for (const ColumnaGrid &c : columnas) {
        if (c.visible && c.campo >= 0 && c.campo < query.fieldCount())
            campos << &query.field(c.campo);
    }
    QStringList lineas;
    for (int fila = 0; fila < query.rowCount(); ++fila) {
        QStringList asignaciones;
        for (const db::Field *f : campos)
            asignaciones << db::fNombreSQL(f->fieldName()) + QStringLiteral(" = ")
                                + fValorSQL(*f, query.cellAt(fila, f->index()));
        // The key by its own type: a number compared as a string loses its index and
        // matches '1abc' as well.
        lineas << QStringLiteral("UPDATE ") + db::fNombreSQL(tabla) + QStringLiteral(" SET ")
                      + fUnirTextos(asignaciones, Separador) + QStringLiteral(" WHERE ")
                      + db::fNombreSQL(campoClave) + QStringLiteral("= ")
                      + fValorSQL(clave, query.cellAt(fila, clave.index())) + QStringLiteral("; ");
    }
    return fTextoDeLineas(lineas);
}

QString fTextoInserts(const db::Query &query, const ColumnasGrid &columnas, const QString &tabla)
{
    pComprobarAbierta(query);
    QList<const db::Field *> campos;
    QStringList nombres;
    for (const ColumnaGrid &c : columnas) {
        if (!c.visible || c.campo < 0 || c.campo >= query.fieldCount())
            continue;
        const db::Field &f = query.field(c.campo);
        if (!fCampoElegibleInsert(f))
            continue;
        campos << &f;
        nombres << db::fNombreSQL(f.fieldName());
    }
    if (campos.isEmpty())
        throw db::DbError(QString::fromUtf8(MsgSinColumnasInsert));
    const QString cabecera = QStringLiteral("INSERT INTO ") + db::fNombreSQL(tabla) + u'('
                             + fUnirTextos(nombres, Separador) + QStringLiteral(") VALUES ");
    QStringList lineas;
    for (int fila = 0; fila < query.rowCount(); ++fila) {
        QStringList valores;
        for (const db::Field *f : campos)
            valores << fValorSQL(*f, query.cellAt(fila, f->index()));
        lineas << cabecera + u'(' + fUnirTextos(valores, Separador) + QStringLiteral(");");
    }
    return fTextoDeLineas(lineas);
}

} // namespace sqlgen
