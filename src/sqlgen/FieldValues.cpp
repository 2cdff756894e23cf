/*
 * Renders field values as SQL literal text and decides which fields a generated INSERT may carry.
 * fValorSQL checks for null first, then picks the literal form from the field's data type, quoting
 * through fEntreComillas, which hands the work to db::fLiteralCadena. The one-argument form reads
 * the field's current cell.
 */
#include "FieldValues.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace sqlgen {

QString fEntreComillas(const QString &texto, QChar comilla)
{
    return db::fLiteralCadena(texto, comilla);
}

QString fValorSQL(const db::Field &campo)
{
    return fValorSQL(campo, campo.cell());
}

QString fValorSQL(const db::Field &campo, const db::Cell &celda)
{
    using db::DataType;
    // Null is checked before the type, so a null of any type is the bare word NULL.
    if (celda.isNull)
        return QStringLiteral("NULL");
    const QString texto = campo.textOf(celda);
    const QChar comilla = u'\'';
    switch (campo.dataType()) {
    case DataType::Integer:
    case DataType::Largeint:
        return texto;
    case DataType::Boolean:
        return campo.valueOf(celda).toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case DataType::Float:
    case DataType::BCD: {
        QString numero = texto;
        // Only the current locale's decimal separator is swapped: 3,5 under a comma locale gives
        // 3.5.
        numero.replace(QLocale().decimalPoint(), QStringLiteral("."));
        return numero;
    }
    case DataType::Date: {
        const QVariant v = campo.valueOf(celda);
        // A value the type cannot hold (a zero date) keeps the server's text.
        return fEntreComillas(v.typeId() == QMetaType::QDate
                                  ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : texto,
                              comilla);
    }
    case DataType::Time: {
        // As with dates, a value that is not a QTime falls back to the cell's own text, quoted.
        const QVariant v = campo.valueOf(celda);
        return fEntreComillas(v.typeId() == QMetaType::QTime
                                  ? v.toTime().toString(QStringLiteral("hh:mm:ss")) : texto,
                              comilla);
    }
    case DataType::DateTime: {
        const QVariant v = campo.valueOf(celda);
        return fEntreComillas(v.typeId() == QMetaType::QDateTime
                                  ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  : texto,
                              comilla);
    }
    // Text and binary types, and any type this switch does not list, end up quoted below.
    case DataType::WideString:
    case DataType::Memo:
    case DataType::Blob:
    case DataType::VarBytes:
        break;
    }
    return fEntreComillas(texto, comilla);
}

bool fCampoElegibleInsert(const db::Field &campo)
{
    // Read-only fields never qualify, whatever their type.
    if (campo.readOnly())
        return false;
    switch (campo.dataType()) {
    case db::DataType::Blob:
    case db::DataType::VarBytes:
        return false;
    default:
        return true;
    }
}

void pCamposEditables(db::Query &query)
{
    for (int i = 0; i < query.fieldCount(); ++i)
        query.field(i).setReadOnly(false);
}

} // namespace sqlgen
