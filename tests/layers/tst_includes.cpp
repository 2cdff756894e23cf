// Every "layer/..." include under src/ must point at the file's own layer or one below it,
// and the windows above the form layer work on the session they were given, never on a
// data module or a host reached through a global.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Each layer with the layers it may include from (itself included).
const QHash<QString, QStringList> &permitidas()
{
    static const QHash<QString, QStringList> capas = [] {
        const QStringList orden = {"db", "sqlgen", "dialogs", "grid", "forms", "editor"};
        QHash<QString, QStringList> h;
        for (int i = 0; i < orden.size(); ++i)
            h.insert(orden.at(i), orden.mid(0, i + 1));
        // Routines and schema stand side by side above the editor.
        h.insert("routines", orden + QStringList{"routines"});
        h.insert("schema", orden + QStringList{"schema"});
        h.insert("app", orden + QStringList{"routines", "schema", "app"});
        return h;
    }();
    return capas;
}

// The text of a source without its comments and its string and character literals, so that
// only code is looked at.
QString fSoloCodigo(const QString &texto)
{
    QString codigo;
    codigo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const QChar sig = i + 1 < texto.size() ? texto.at(i + 1) : QChar();
        if (c == u'/' && sig == u'/') {
            while (i < texto.size() && texto.at(i) != u'\n')
                ++i;
            codigo += u'\n';
        } else if (c == u'/' && sig == u'*') {
            const qsizetype fin = texto.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? texto.size() : fin + 1;
            codigo += u' ';
        } else if (c == u'"' || c == u'\'') {
            for (++i; i < texto.size() && texto.at(i) != c; ++i) {
                if (texto.at(i) == u'\\')
                    ++i;
            }
            codigo += u' ';
        } else {
            codigo += c;
        }
    }
    return codigo;
}

// A call of a free d() (the data module of the whole program) or of an installed host.
const QRegularExpression &fSesionGlobal()
{
    static const QRegularExpression patron(
        QStringLiteral("(^|[^\\w.>:])d\\s*\\(\\s*\\)|ChildWindowHost\\s*::\\s*(current|install)\\b"));
    return patron;
}

} // namespace

class tst_includes : public QObject {
    Q_OBJECT
private slots:
    void layerIncludes_data()
    {
        QTest::addColumn<QString>("capa");
        const QStringList capas = permitidas().keys();
        for (const QString &c : capas)
            QTest::newRow(qPrintable(c)) << c;
    }

    void layerIncludes()
    {
        QFETCH(QString, capa);
        const QString raiz = QStringLiteral(BRENLO_SOURCE_DIR "/src/");
        const QStringList &admitidas = permitidas().value(capa);
        static const QRegularExpression include(
            QStringLiteral("^\\s*#\\s*include\\s*\"([a-z]+)/[^\"]+\""), QRegularExpression::MultilineOption);
        QStringList faltas;
        QDirIterator it(raiz + capa, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        int archivos = 0;
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(ruta));
            ++archivos;
            const QString texto = QString::fromUtf8(f.readAll());
            for (auto it = include.globalMatch(texto); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString destino = m.captured(1);
                if (permitidas().contains(destino) && !admitidas.contains(destino))
                    faltas << ruta.mid(raiz.size()) + QStringLiteral(" -> ") + m.captured(0).trimmed();
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // A layer folder that moved would make the test pass over nothing.
        if (capa != QLatin1String("routines") && capa != QLatin1String("schema"))
            QVERIFY(archivos > 0);
    }

    void sinSesionGlobal_data()
    {
        QTest::addColumn<QString>("capa");
        for (const char *c : {"editor", "routines", "schema"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    // A window above the form layer is given its session (Tamdi::datos()) and finds its host
    // through it: a free call d() to a program-wide data module, or an installed host, would
    // tie every main window to one server.
    void sinSesionGlobal()
    {
        QFETCH(QString, capa);
        const QString raiz = QStringLiteral(BRENLO_SOURCE_DIR "/src/");
        const QRegularExpression &global = fSesionGlobal();
        QStringList faltas;
        QDirIterator it(raiz + capa, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        int archivos = 0;
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(ruta));
            ++archivos;
            const QStringList lineas = fSoloCodigo(QString::fromUtf8(f.readAll())).split(u'\n');
            for (qsizetype n = 0; n < lineas.size(); ++n) {
                if (lineas.at(n).contains(global))
                    faltas << ruta.mid(raiz.size()) + u':' + QString::number(n + 1) + QStringLiteral(": ")
                                  + lineas.at(n).trimmed();
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QVERIFY(archivos > 0);
    }

    // The scan itself: it sees a call to d() in code, and nothing in comments, texts or
    // members that happen to be named d.
    void sinSesionGlobalReconoce_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("global");
        QTest::newRow("llamada") << "Td &x = d();" << true;
        QTest::newRow("miembro") << "x = d().cx;" << true;
        QTest::newRow("anfitrion") << "ChildWindowHost::current()" << true;
        QTest::newRow("comentario") << "int a; // d() here" << false;
        QTest::newRow("texto") << "QString s = \"d()\";" << false;
        QTest::newRow("metodo") << "x.d(); y->d(); Z::d();" << false;
        QTest::newRow("nombre") << "dd(); datos();" << false;
    }

    void sinSesionGlobalReconoce()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, global);
        const QRegularExpression &patron = fSesionGlobal();
        QCOMPARE(fSoloCodigo(codigo).contains(patron), global);
    }
};

QTEST_GUILESS_MAIN(tst_includes)
#include "tst_includes.moc"
