/*
 * Unit tests for the pure filter functions behind the grid's boxes, with no database or widgets.
 * fTerminoColumna turns one box's text into an SQL term for a field of a given class and locale;
 * each term ends in a join word, and an empty string means no usable condition. fExpresionFiltro
 * joins such terms into the final filter. The class helpers choose how a field is read, numeric,
 * temporal or text, and whether it can be filtered at all. fSinCondicion and fMotivoSinTermino
 * tell apart a box stating nothing from one whose text is unusable.
 */
#include "grid/FilterTerms.h"

#include <QTest>

// Each private slot runs as a test; a slot with the _data suffix feeds rows to the slot of the
// same name.
class TestFilterTerms : public QObject
{
    Q_OBJECT

private slots:
    void columnTerm_data();
    void columnTerm();
    void expression_data();
    void expression();
    void classGroups();
    void withoutCondition_data();
    void withoutCondition();
};

// The helpers fix the field name, class, data-set kind and locale for a family of rows, so each
// row lists only its name, its text and the expected term.
void TestFilterTerms::columnTerm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("fieldClass");
    QTest::addColumn<bool>("isMyQuery");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("term");

    const QString C = QStringLiteral("C");
    // Numeric rows use precio as TFloatField on a MySQL query, in the C locale unless one is
    // given.
    auto num = [&](const char *name, const char *typed, const char *term, QString locale = {}) {
        QTest::newRow(name) << QString::fromUtf8(typed) << "precio" << "TFloatField" << true
                            << (locale.isEmpty() ? C : locale) << QString::fromUtf8(term);
    };
    auto txt = [&](const char *name, const char *typed, const char *term, bool my = true) {
        QTest::newRow(name) << QString::fromUtf8(typed) << "nombre" << "TWideStringField" << my
                            << C << QString::fromUtf8(term);
    };
    // Temporal rows use the name fecha with the class given in each row.
    auto col = [&](const char *name, const char *cls, const char *typed, const char *term) {
        QTest::newRow(name) << QString::fromUtf8(typed) << "fecha" << cls << true << C
                            << QString::fromUtf8(term);
    };

    // A single condition ends in AND with no trailing blank; a list is wrapped in brackets and
    // ends in AND followed by a blank.
    num("greater", ">3", "(precio > 3) AND");
    num("greater-equal", ">= 10", "(precio >= 10) AND");
    num("range", "1-5", "(precio BETWEEN 1 AND 5) AND");
    num("negated", "!7", "(NOT precio = 7) AND");
    // Plain values in a list join with OR; negated values and bounds join with AND.
    num("list", "5;6;7", "((precio = 5) OR(precio = 6) OR(precio = 7)) AND ");
    num("negated list", "!5;!6", "((NOT precio = 5) AND(NOT precio = 6)) AND ");
    num("bounds list", ">3;<10", "((precio > 3) AND(precio < 10)) AND ");
    // The join after <3 becomes AND, while 5 and 6 stay joined by OR.
    num("bound turns only earlier joins", "<3;5;6",
        "((precio < 3) AND(precio = 5) OR(precio = 6)) AND ");
    num("plain number", "12.5", "(precio = 12.5) AND");
    num("stars dropped", "*4*", "(precio = 4) AND");
    num("decimal comma es_ES", "0,25", "(precio = 0,25) AND", QStringLiteral("es_ES"));
    // Under es_ES only the comma is the decimal sign, so 0.25 gives no term; under C the comma is
    // refused instead.
    num("decimal point es_ES", "0.25", "", QStringLiteral("es_ES"));
    num("decimal comma C", "0,25", "");
    num("lone greater", ">", "");
    num("lone minus", "-", "");
    // A leading minus reads as an empty range bound and gives no term; 1-2-3 has one dash too
    // many.
    num("leading minus", "-5", "");
    num("two minus signs", "1-2-3", "");
    num("not a number", "abc", "");
    num("list of nothing", ";", "");
    num("leading decimal comma es_ES", ",5", "(precio = ,5) AND", QStringLiteral("es_ES"));
    num("trailing point", "5.", "(precio = 5.) AND");
    num("sign and leading point", "+.5", "(precio = +.5) AND");
    num("exponent with leading zeros", "1e0001", "(precio = 1e0001) AND");
    num("exponent out of range", "1e400", "");

    // A text term matches from the start: % is appended, a typed star stays, and a quote is
    // doubled.
    txt("prefix", "libro*", "(nombre LIKE 'libro*%') AND");
    txt("excluded", "!rojo", "(nombre NOT LIKE 'rojo%') AND");
    txt("text list", "tecl;mous", "((nombre LIKE 'tecl%') OR(nombre LIKE 'mous%')) AND ");
    txt("quote doubled", "O'Brien", "(nombre LIKE 'O''Brien%') AND");
    txt("operators stay in the pattern", ">a=b", "(nombre LIKE '>a=b%') AND");
    // Text gives no term when the data set is not a MySQL query.
    txt("not a MySQL query", "libro", "", false);
    txt("blank", "   ", "");

    // Dates are typed day/month/four-digit year and written ISO; 31/2 and a two-digit year give no
    // term.
    col("date range", "TDateField", "1/2/2024-29/2/2024",
        "(fecha BETWEEN '2024-02-01' AND '2024-02-29') AND");
    col("date from", "TDateField", ">=15/3/2024", "(fecha >= '2024-03-15') AND");
    col("date alone", "TDateField", "5/3/2024", "(fecha = '2024-03-05') AND");
    // ! is ignored for dates and times: the term is a plain equality.
    col("date excl ignored", "TDateField", "!5/3/2024", "(fecha = '2024-03-05') AND");
    col("invalid date", "TDateField", "31/2/2024", "");
    col("two-digit year", "TDateField", "1/2/24", "");
    col("time", "TTimeField", "<9:5:0", "(fecha < '09:05:00') AND");
    col("time excl ignored", "TTimeField", "!10:00:00", "(fecha = '10:00:00') AND");
    col("time out of range", "TTimeField", "24:00:00", "");
    // A date-time needs an operator; a date alone gets midnight, so >1/2/2024 compares with
    // 2024-02-01 00:00:00.
    col("date-time no operator", "TDateTimeField", "1/2/2024 10:00:00", "");
    col("date-time with =", "TDateTimeField", "=1/2/2024 10:00:00",
        "(fecha = '2024-02-01 10:00:00') AND");
    col("date-time date only", "TDateTimeField", ">1/2/2024", "(fecha > '2024-02-01 00:00:00') AND");
    // A ;-list in a date box falls back to LIKE on each part.
    col("date list reads as text", "TDateField", "1/2;3/4",
        "((fecha LIKE '1/2%') OR(fecha LIKE '3/4%')) AND ");
    // Outside MySQL a date still turns into an equality term.
    QTest::newRow("date on non-MySQL dataset") << "1/2/2024" << "fecha" << "TDateField" << false
                                               << C << "(fecha = '2024-02-01') AND";
    auto named = [&](const char *name, const char *field, const char *cls, const char *typed,
                     const char *term) {
        QTest::newRow(name) << QString::fromUtf8(typed) << QString::fromUtf8(field) << cls << true
                            << C << QString::fromUtf8(term);
    };
    // Names that are not plain identifiers are wrapped in backquotes, with any backquote in the
    // name doubled; plain names stay bare.
    named("name with a blank", "nombre completo", "TWideStringField", "ana",
          "(`nombre completo` LIKE 'ana%') AND");
    named("name with a leading digit", "1col", "TIntegerField", ">3", "(`1col` > 3) AND");
    named("name with a dash", "a-b", "TDateField", "1/2/2024", "(`a-b` = '2024-02-01') AND");
    named("keyword as name", "AND", "TWideStringField", "x", "(`AND` LIKE 'x%') AND");
    named("name that would inject", "x LIKE '%') OR (y", "TWideStringField", "a",
          "(`x LIKE '%') OR (y` LIKE 'a%') AND");
    named("backquote in the name", "a`b", "TIntegerField", "1;2",
          "((`a``b` = 1) OR(`a``b` = 2)) AND ");
    // TSmallintField is not numeric here, so 5 becomes a LIKE prefix.
    QTest::newRow("small-int reads as text") << "5" << "n" << "TSmallintField" << true << C
                                             << "(n LIKE '5%') AND";
}

// Builds a QLocale from the row's name, C or es_ES, so the decimal sign follows it.
void TestFilterTerms::columnTerm()
{
    QFETCH(QString, typed);
    QFETCH(QString, fieldName);
    QFETCH(QString, fieldClass);
    QFETCH(bool, isMyQuery);
    QFETCH(QString, locale);
    QFETCH(QString, term);
    QCOMPARE(grid::fTerminoColumna(typed, fieldName, fieldClass, isMyQuery, QLocale(locale)), term);
}

// Each row gives the terms of the boxes in column order and the expression they should make.
void TestFilterTerms::expression_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("expression");

    // Terms are joined by a blank and the last join word is dropped, whether or not it has a
    // trailing blank.
    QTest::newRow("two boxes") << QStringList{"(precio > 3) AND", "(nombre LIKE 'libro*%') AND"}
                               << "(precio > 3) AND (nombre LIKE 'libro*%')";
    QTest::newRow("one list") << QStringList{"((precio = 5) OR(precio = 6)) AND "}
                              << "((precio = 5) OR(precio = 6))";
    // Empty terms from boxes without condition are skipped.
    QTest::newRow("empty boxes skipped") << QStringList{"", "(precio > 3) AND", ""}
                                         << "(precio > 3)";
    QTest::newRow("none") << QStringList{} << "";
}

void TestFilterTerms::expression()
{
    QFETCH(QStringList, terms);
    QFETCH(QString, expression);
    QCOMPARE(grid::fExpresionFiltro(terms), expression);
}

// TBCDField counts as numeric, while TSmallintField, TFMTBCDField and TAutoIncField do not.
// TSQLTimeStampField has no temporal class, and TWideMemoField is filterable where TMemoField and
// TBlobField are not.
void TestFilterTerms::classGroups()
{
    QVERIFY(grid::fEsClaseNumerica("TBCDField"));
    QVERIFY(!grid::fEsClaseNumerica("TSmallintField"));
    QVERIFY(!grid::fEsClaseNumerica("TFMTBCDField"));
    QVERIFY(!grid::fEsClaseNumerica("TAutoIncField"));
    QCOMPARE(grid::fClaseTemporal("TDateField"), grid::ClaseTemporal::Fecha);
    QCOMPARE(grid::fClaseTemporal("TTimeField"), grid::ClaseTemporal::Hora);
    QCOMPARE(grid::fClaseTemporal("TDateTimeField"), grid::ClaseTemporal::FechaHora);
    QCOMPARE(grid::fClaseTemporal("TSQLTimeStampField"), grid::ClaseTemporal::Ninguna);
    QVERIFY(!grid::fEsClaseFiltrable("TMemoField"));
    QVERIFY(!grid::fEsClaseFiltrable("TBlobField"));
    QVERIFY(grid::fEsClaseFiltrable("TWideMemoField"));
}

// none is true when the text states no condition at all, and false when it states one the class
// cannot use.
void TestFilterTerms::withoutCondition_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldClass");
    QTest::addColumn<bool>("none");

    QTest::newRow("blank") << "  " << "TWideStringField" << true;
    QTest::newRow("operator alone") << ">=" << "TFloatField" << true;
    QTest::newRow("stars alone") << "**" << "TIntegerField" << true;
    QTest::newRow("minus alone") << "-" << "TIntegerField" << true;
    QTest::newRow("letters in a number box") << "abc" << "TIntegerField" << false;
    QTest::newRow("half a date") << "1/2" << "TDateField" << false;
    // An operator alone counts as no condition in a number box, but not in a date box.
    QTest::newRow("operator alone in a date box") << ">" << "TDateField" << false;
}

// Only a box that states no condition at all is left alone; any other text that gives no
// term is one the user should hear about.
void TestFilterTerms::withoutCondition()
{
    // Whatever the row, the reason for a missing term begins with Filtro no válido, the text the
    // grid shows in a red box.
    QFETCH(QString, typed);
    QFETCH(QString, fieldClass);
    QFETCH(bool, none);
    QCOMPARE(grid::fSinCondicion(typed, fieldClass), none);
    QVERIFY(grid::fMotivoSinTermino(fieldClass).startsWith(QStringLiteral("Filtro no válido")));
}

// These functions need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFilterTerms)
#include "tst_filterterms.moc"
