/*
 * Runs the SQL code tools (variable declarations, UPDATE generation, comment toggling and keyword
 * case) on a plain QsciScintilla that init creates for each test and cleanup deletes. Each data
 * row marks the selection or caret inside its text. load strips the marks and sets the Scintilla
 * selection, then the tool runs and the test compares the whole text and any message, and finally
 * undoes to show the change comes back out to the original. recordingDialogs swaps the tools'
 * dialogs for lambdas that record what was shown and give fixed answers, while platformDialogs
 * answers the real dialogs through the modal driver.
 */
#include "../dialogs/ModalDriver.h"

#include "editor/CommentToggle.h"
#include "editor/EditorKeywords.h"
#include "editor/KeywordCase.h"
#include "editor/SqlEditor.h"
#include "editor/VariableTools.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace editor;

// The code tools as the editor window calls them, on a real QScintilla editor.
class TestEditorTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void crearVariables_data();
    void crearVariables();
    void generarUpdate_data();
    void generarUpdate();
    void platformDialogs();
    void comentar_data();
    void comentar();
    void normalizar();
    void normalizarTextoLargo_data();
    void normalizarTextoLargo();
    void keywordWhileTyping_data();
    void keywordWhileTyping();

private:
    // Messages and questions recorded instead of shown; an empty type cancels the picker.
    CodeToolDialogs recordingDialogs(const QString &type, const QString &tableAnswer);
    // Loads `marked` without its marks: "«" and "»" around the selection, or "|" at the caret.
    QString load(const QString &marked);
    int caretLine() const;

    QsciScintilla *m_editor = nullptr;
    QStringList m_messages;
    QStringList m_asked;
};

CodeToolDialogs TestEditorTools::recordingDialogs(const QString &type, const QString &tableAnswer)
{
    CodeToolDialogs dialogs;
    dialogs.message = [this](const QString &text) { m_messages.append(text); };
    // An empty type makes chooseType return false, which the tool takes as a cancel; the "type
    // cancelled" row shows the text left as it was.
    dialogs.chooseType = [type](QString &chosen) {
        if (type.isEmpty())
            return false;
        chosen = type;
        return true;
    };
    // Caption and prompt are appended in that order, so generarUpdate can compare m_asked with the
    // expected question as a two-item list.
    dialogs.inputBox = [this, tableAnswer](const QString &caption, const QString &prompt, const QString &) {
        m_asked << caption << prompt;
        return tableAnswer;
    };
    return dialogs;
}

void TestEditorTools::init()
{
    m_editor = new QsciScintilla;
    // UTF-8 and LF line ends make the byte offsets that load computes, and the "\n" in expected
    // results, match the editor's own.
    m_editor->setUtf8(true);
    m_editor->setEolMode(QsciScintilla::EolUnix);
    m_messages.clear();
    m_asked.clear();
}

void TestEditorTools::cleanup()
{
    delete m_editor;
    m_editor = nullptr;
}

QString TestEditorTools::load(const QString &marked)
{
    QString text;
    qsizetype anchor = -1;
    qsizetype caret = -1;
    // « sets the anchor and » or | sets the caret, each at the current length of the stripped
    // text. For example, "a« »b" gives "a b" with anchor 1 and caret 2.
    for (const QChar c : marked) {
        if (c == u'«')
            anchor = text.size();
        else if (c == u'»' || c == u'|')
            caret = text.size();
        else
            text.append(c);
    }
    m_editor->setText(text);
    // Scintilla positions count UTF-8 bytes, so a character index is converted first: in "año|"
    // the caret is at character 3, which is byte 4.
    const auto bytes = [&text](qsizetype index) { return long(text.left(index).toUtf8().size()); };
    if (caret >= 0) {
        // With only a | mark, the anchor equals the caret and the selection is empty.
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, bytes(anchor >= 0 ? anchor : caret),
                                bytes(caret));
    }
    return text;
}

int TestEditorTools::caretLine() const
{
    int line = 0;
    int index = 0;
    m_editor->getCursorPosition(&line, &index);
    return line;
}

void TestEditorTools::crearVariables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    // The expected text shows the qualifiers dropped, the declarations put after BEGIN with the
    // names padded to the longest one, the empty INTO line removed, and the SELECT line no longer
    // indented.
    QTest::newRow("selection, INTO line dropped")
        << "CREATE PROCEDURE p()\nBEGIN\n  SELECT «c.id_cliente, c.nombre»\n  INTO\n  FROM clientes c;\nEND"
        << "" << "VARCHAR(255)"
        << "CREATE PROCEDURE p()\nBEGIN\n  DECLARE id_cliente VARCHAR(255);\n  DECLARE nombre     VARCHAR(255);\n"
           "SELECT c.id_cliente, c.nombre\n  FROM clientes c;\nEND"
        << "";
    QTest::newRow("word before the caret")
        << "BEGIN\n  SELECT SUM(x) INTO total|\n  FROM t;\nEND" << "v" << "INT"
        << "BEGIN\n  DECLARE vtotal INT;\nSELECT SUM(x) INTO total\n  FROM t;\nEND" << "";
    // Every word of the selection is declared, AS included, and the padding follows the longest
    // name, which here is 2 characters.
    QTest::newRow("a.x AS y gives three")
        << "BEGIN\nSELECT «a.x AS y»\nFROM t;\nEND" << "" << "INT"
        << "BEGIN\n  DECLARE x  INT;\n  DECLARE AS INT;\n  DECLARE y  INT;\nSELECT a.x AS y\nFROM t;\nEND" << "";
    QTest::newRow("BEGIN inside a line")
        << "begin select «c.n»\nfrom c; end" << "" << "INT"
        << "begin \n  DECLARE n INT;\nselect c.n\nfrom c; end" << "";
    // The declaration is still inserted when no FROM follows, and the message is shown as well.
    QTest::newRow("no FROM after")
        << "BEGIN\n  SET «a.total» = 1;\nEND" << "" << "INT"
        << "BEGIN\n  DECLARE total INT;\nSET a.total = 1;\nEND"
        << "No se encontró la cláusula FROM después de la posición actual.";
    QTest::newRow("reserved word at the caret")
        << "BEGIN\nSELECT a |FROM t;\nEND" << "" << "INT" << "BEGIN\nSELECT a FROM t;\nEND"
        << "No hay campo válido (selecciona o coloca el cursor sobre un identificador).";
    QTest::newRow("no BEGIN")
        << "SELECT «a.x»\nFROM t" << "" << "INT" << "SELECT a.x\nFROM t"
        << "\"BEGIN\" no encontrado en el código.";
    QTest::newRow("type cancelled") << "BEGIN\nSELECT «a.x»\nFROM t" << "" << "" << "BEGIN\nSELECT a.x\nFROM t" << "";
}

void TestEditorTools::crearVariables()
{
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    QFETCH(QString, type);
    QFETCH(QString, result);
    QFETCH(QString, message);
    const QString original = load(text);
    const int lineBefore = caretLine();
    // The prefix goes in front of each declared name; for example, "v" and total give vtotal.
    pCrearVariablesMysql(m_editor, prefix, recordingDialogs(type, QString()));
    QCOMPARE(m_editor->text(), result);
    QCOMPARE(m_messages.join(u'\n'), message);
    // Unchanged rows skip this. Otherwise the caret keeps its line number and one undo gives back
    // the original.
    if (result != original) {
        QCOMPARE(caretLine(), lineBefore);
        m_editor->undo();
        QCOMPARE(m_editor->text(), original);
    }
}

void TestEditorTools::generarUpdate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");
    // The UPDATE takes its table from the alias c, goes after the next empty line, and turns each
    // field into the prefix plus a camel-case name; for example, nombre_cliente becomes
    // lvNombreCliente.
    QTest::newRow("alias, below the next empty line")
        << "SELECT «c.nombre_cliente, c.id_ciudad»\nFROM clientes c\n\nSELECT 2" << ""
        << "SELECT c.nombre_cliente, c.id_ciudad\nFROM clientes c\n\nUPDATE c\nSET\n"
           "  nombre_cliente = lvNombreCliente,\n  id_ciudad = lvIdCiudad\nWHERE\nSELECT 2"
        << "" << false;
    QTest::newRow("empty line appended") << "SELECT «c.a»\nFROM c" << ""
                                         << "SELECT c.a\nFROM c\n\nUPDATE c\nSET\n  a = lvA\nWHERE" << "" << false;
    QTest::newRow("caret on the last line") << "x\n\nSELECT «c.a»" << ""
                                            << "x\n\nSELECT c.a\n\nUPDATE c\nSET\n  a = lvA\nWHERE" << "" << false;
    // The answer " clientes " is used trimmed, and the all-blank answer in the next row stops the
    // tool with a message.
    QTest::newRow("no alias asks the table") << "«id_cliente»" << " clientes "
                                             << "id_cliente\n\nUPDATE clientes\nSET\n  id_cliente = lvIdCliente\nWHERE"
                                             << "" << true;
    QTest::newRow("no table given") << "«id_cliente»" << "  " << "id_cliente"
                                    << "No se puede continuar sin nombre de tabla." << true;
    QTest::newRow("no selection") << "c.a|" << "" << "c.a" << "Selecciona campos primero." << false;
    QTest::newRow("blank selection") << "a« »b" << "" << "a b" << "Selecciona campos primero." << false;
}

void TestEditorTools::generarUpdate()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, result);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    const QString original = load(text);
    pGenerarUpdateDesdeSeleccion(m_editor, QStringLiteral("lv"), recordingDialogs(QString(), answer));
    QCOMPARE(m_editor->text(), result);
    QCOMPARE(m_messages.join(u'\n'), message);
    const QStringList question{"Nombre de tabla",
                               "No se detectó el alias en los campos. Ingresa el nombre de la tabla:"};
    // The table name is asked for only when the fields carry no alias.
    QCOMPARE(m_asked, asked ? question : QStringList());
    if (result != original) {
        m_editor->undo();
        QCOMPARE(m_editor->text(), original);
    }
}

// The program's own dialogs answer when nothing else is given.
void TestEditorTools::platformDialogs()
{
    QString caption, prompt, shown;
    load(QStringLiteral("«id_cliente»"));
    modaldriver::whenModal([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        prompt = dialog->findChild<QLabel *>()->text();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("clientes"));
        modaldriver::pressKey(dialog, Qt::Key_Return);
    });
    // No dialogs are passed, so the tool opens the program's own input box, which the handler
    // fills with "clientes".
    pGenerarUpdateDesdeSeleccion(m_editor, QStringLiteral("lv"));
    QCOMPARE(caption, QStringLiteral("Nombre de tabla"));
    QCOMPARE(prompt, QStringLiteral("No se detectó el alias en los campos. Ingresa el nombre de la tabla:"));
    QVERIFY(m_editor->text().contains(QStringLiteral("\nUPDATE clientes\n")));

    load(QStringLiteral("x|"));
    // Without a selection, the message comes in a QMessageBox that Return closes.
    modaldriver::whenModal([&](QWidget *dialog) {
        shown = qobject_cast<QMessageBox *>(dialog)->text();
        modaldriver::pressKey(dialog, Qt::Key_Return);
    });
    pGenerarUpdateDesdeSeleccion(m_editor, QStringLiteral("lv"));
    QCOMPARE(shown, QStringLiteral("Selecciona campos primero."));
}

void TestEditorTools::comentar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("result");
    QTest::newRow("caret line") << "x\nab|c\ny" << 1 << "x\n/* abc */\ny";
    QTest::newRow("caret line twice") << "x\nab|c\ny" << 2 << "x\n abc \ny";
    QTest::newRow("selection") << "«a\nb»" << 1 << "/* a\nb */";
    QTest::newRow("selection back") << "«/* a\nb */»" << 1 << " a\nb ";
}

void TestEditorTools::comentar()
{
    QFETCH(QString, text);
    QFETCH(int, times);
    QFETCH(QString, result);
    const QString original = load(text);
    for (int i = 0; i < times; ++i)
        pComentarSeleccion(m_editor);
    QCOMPARE(m_editor->text(), result);
    // One undo per call gives back the original, so each toggle is a single undo step.
    for (int i = 0; i < times; ++i)
        m_editor->undo();
    QCOMPARE(m_editor->text(), original);
}

void TestEditorTools::normalizar()
{
    const QString original = load(QStringLiteral(
        "-- año from\nselect 'ñ from' as año, t.year from `order` where x=1|\nend"));
    const long caret = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    NormalizarPalabrasClave(m_editor, palabrasClave());
    QCOMPARE(m_editor->text(), QStringLiteral(
        "-- año from\nSELECT 'ñ from' AS año, t.year FROM `order` WHERE x=1\nEND"));
    // The caret's byte position is unchanged after the uppercasing.
    QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), caret);
    m_editor->undo();
    QCOMPARE(m_editor->text(), original);
}

// A long text is normalized a piece at a time; the result is the whole text's, wherever
// the pieces end: after a DELIMITER change, inside a long string holding delimiters, or
// past one statement longer than a piece.
void TestEditorTools::normalizarTextoLargo_data()
{
    QTest::addColumn<QString>("text");
    QString sentencias;
    // 30000 statements, each with a semicolon and "from" inside a string and a comment, make a
    // text long enough to be normalized in pieces.
    for (int i = 0; i < 30000; ++i)
        sentencias += QStringLiteral("insert into t values (%1, 'año; from'); -- select %1\n").arg(i);
    QTest::newRow("muchas sentencias") << sentencias;
    QTest::newRow("DELIMITER en medio")
        << sentencias + QStringLiteral("delimiter $$\ncreate procedure p() begin select 1; end$$\ndelimiter ;\n")
               + sentencias;
    QTest::newRow("cadena larga con delimitadores")
        << sentencias.left(900000) + QStringLiteral("\nselect '") + QString(300000, u';')
               + QStringLiteral("' from dual;\nselect 2 from t;\n") + sentencias;
    QTest::newRow("una sentencia mas larga que un trozo")
        << QStringLiteral("select ") + QStringLiteral("x, ").repeated(1000000) + QStringLiteral("y from t;\nupdate t set a = 1;");
}

void TestEditorTools::normalizarTextoLargo()
{
    QFETCH(QString, text);
    SqlEditor editor;
    editor.setUtf8(true);
    editor.setText(text);
    // The reference result comes from normalizing the whole text in one call.
    const QString esperado = fNormalizarTexto(text, KeywordSet(palabrasClave()));
    QVERIFY(esperado != text);
    QSignalSpy cambios(&editor, &QsciScintilla::textChanged);
    NormalizarPalabrasClave(&editor, palabrasClave());
    // However many pieces the work takes, the editor must see a single text change.
    QCOMPARE(cambios.count(), 1);
    QCOMPARE(editor.text().size(), esperado.size());
    // Checked with QVERIFY so that a failure does not print the whole multi-megabyte text.
    QVERIFY(editor.text() == esperado);
    const SqlEditor::AvisosAgrupados agrupados(&editor);
    editor.undo();
    QVERIFY(editor.text() == text);
}

void TestEditorTools::keywordWhileTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("keyword") << "año = 1 and|" << "año = 1 AND ";
    QTest::newRow("in a string") << "x = 'año and|" << "x = 'año and ";
}

void TestEditorTools::keywordWhileTyping()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    const QString typed = load(text) + u' ';
    // Types the space after the word, as the user would; typed already holds that space.
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, " ");
    const long caret = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Returns true only when it changed the text: the keyword just finished before the caret is
    // uppercased, but not one inside a string.
    QCOMPARE(upperCaseTypedKeyword(m_editor, KeywordSet(palabrasClave())), result != typed);
    QCOMPARE(m_editor->text(), result);
    // Replacing a word by its uppercase form leaves the caret where the typed space put it.
    QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), caret);
}

QTEST_MAIN(TestEditorTools)
#include "tst_editortools.moc"
