// Every "layer/..." include under src/ must point at the file's own layer or one below it.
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
};

QTEST_GUILESS_MAIN(tst_includes)
#include "tst_includes.moc"
