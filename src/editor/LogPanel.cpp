/*
 * Builds the log panel and the helpers that write the texts it shows. The panel holds one entry at
 * a time: pIngresarLog replaces the whole view text with a dashed separator and the entry's lines,
 * then asks to open. Opening and collapsing only set m_abierto and emit heightWanted with the
 * target height; the panel never resizes itself. The toolbar actions clear, copy, open, collapse
 * or show the whole log in a modal viewer; the result button stays hidden until pBtnResultado
 * first sets it, and then opens the same viewer when clicked.
 */
#include "LogPanel.h"

#include "LocaleTime.h"
#include "TfExpandirLogs.h"

#include "db/DbError.h"
#include "dialogs/IconoEstandar.h"
#include "sqlgen/TextFormat.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace editor {

namespace {

// Forty dashes, the first line of every entry.
const QString separador = QStringLiteral("----------------------------------------");

} // namespace

QString fEntradaExito(const QString &statement, const QDateTime &when)
{
    // Only the first 75 characters of the statement are kept, and " ..." is added even when it is
    // shorter.
    return QStringLiteral("EXITO: ") + fFechaHoraLocal(when) + u'\t' + statement.left(75) + QStringLiteral(" ...");
}

QString fEntradaError(const QString &message, const QString &statement)
{
    // The LF CR pair leaves a CR at the start of the statement's first line, which pIngresarLog
    // removes.
    return QStringLiteral("ERROR: \n") + message + QStringLiteral("\n\r") + statement;
}

QString fLineaInterrumpida(const db::DbError &error, const QString &statement)
{
    // Any other error gives an empty text, so the caller can append the result whatever the error.
    if (error.errorNumber() != errorSentenciaInterrumpida)
        return QString();
    return QStringLiteral("\nSentencia interrumpida: ") + statement;
}

void pPrepararVistaLog(QsciScintilla *view)
{
    const QFont font(QStringLiteral("Courier New"), 10);
    // Parented to the view, so the lexer goes with it.
    auto *lexer = new QsciLexerSQL(view);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    QFont italic = font;
    italic.setItalic(true);
    QFont bold = font;
    bold.setBold(true);
    const QColor olive(0x80, 0x80, 0x00), navy(0x00, 0x00, 0x80), purple(0x80, 0x00, 0x80);
    // Every comment style, block, line, doc and hash, gets the same olive italic.
    for (int style : {QsciLexerSQL::Comment, QsciLexerSQL::CommentLine, QsciLexerSQL::CommentDoc,
                      QsciLexerSQL::CommentLineHash, QsciLexerSQL::CommentDocKeyword}) {
        lexer->setColor(olive, style);
        lexer->setFont(italic, style);
    }
    lexer->setColor(navy, QsciLexerSQL::Number);
    for (int style : {QsciLexerSQL::SingleQuotedString, QsciLexerSQL::DoubleQuotedString})
        lexer->setColor(purple, style);
    lexer->setColor(Qt::blue, QsciLexerSQL::Operator);
    // All keyword sets share black bold, so no set stands out from another.
    for (int style : {QsciLexerSQL::Keyword, QsciLexerSQL::KeywordSet5, QsciLexerSQL::KeywordSet6,
                      QsciLexerSQL::KeywordSet7, QsciLexerSQL::KeywordSet8, QsciLexerSQL::PlusKeyword}) {
        lexer->setColor(Qt::black, style);
        lexer->setFont(bold, style);
    }
    view->setLexer(lexer);
    view->setUtf8(true);
    view->setReadOnly(true);
    // A zero width hides margin 1.
    view->setMarginWidth(1, 0);
    // A server's message is read whole: long lines wrap at word ends instead of running
    // off the panel's right edge.
    view->setWrapMode(QsciScintilla::WrapWord);
    // Wrapped lines get a mark at the border, telling them apart from real line ends.
    view->setWrapVisualFlags(QsciScintilla::WrapFlagByBorder);
}

LogPanel::LogPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panelLogs"));

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("JvToolBar1"));
    // The toolbar is exactly the collapsed height, so a collapsed panel shows the toolbar alone.
    m_toolBar->setFixedHeight(alturaCerrado);
    m_toolBar->setIconSize(QSize(16, 16));

    // Icon-only actions (their text is empty) with the hint as tooltip and status tip; they join
    // the toolbar in call order.
    auto accion = [this](const char *name, QStyle::StandardPixmap icon, const char *hint) {
        auto *action = new QAction(dialogs::fIconoEstandar(this, icon), QString(), this);
        action->setObjectName(QLatin1StringView(name));
        action->setToolTip(QLatin1StringView(hint));
        action->setStatusTip(QLatin1StringView(hint));
        m_toolBar->addAction(action);
        return action;
    };
    acHideLogs = accion("acHideLogs", QStyle::SP_TitleBarShadeButton, "HIDE LOGS");
    acShowLogs = accion("acShowLogs", QStyle::SP_TitleBarUnshadeButton, "SHOW LOGS");
    acTrashLogs = accion("acTrashLogs", QStyle::SP_TrashIcon, "CLEAN LOGS");
    acCopiarLogs = accion("acCopiarLogs", QStyle::SP_FileIcon, "COPIAR LOGS");
    acExpandirLogs = accion("acExpandirLogs", QStyle::SP_TitleBarMaxButton, "EXPANDIR LOGS");

    // Added after the five actions, so it is the toolbar's last item.
    m_btnresultado8 = new QPushButton(QStringLiteral("Exito"), m_toolBar);
    m_btnresultado8->setObjectName(QStringLiteral("btnresultado8"));
    m_btnresultado8->setFixedSize(75, 22);
    // A widget on a tool bar is shown and hidden through its action.
    m_accionResultado = m_toolBar->addWidget(m_btnresultado8);
    // Hidden until pBtnResultado reports a first result.
    m_accionResultado->setVisible(false);

    m_memoLogs = new QsciScintilla(this);
    m_memoLogs->setObjectName(QStringLiteral("memoLogs"));
    pPrepararVistaLog(m_memoLogs);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_memoLogs, 1);

    connect(acHideLogs, &QAction::triggered, this, &LogPanel::pColapsar);
    connect(acShowLogs, &QAction::triggered, this, &LogPanel::pAbrir);
    connect(acTrashLogs, &QAction::triggered, this, &LogPanel::pLimpiarLogs);
    // Copies the whole log as it is when triggered.
    connect(acCopiarLogs, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(text()); });
    connect(acExpandirLogs, &QAction::triggered, this, &LogPanel::pExpandirLogs);
    connect(m_btnresultado8, &QPushButton::clicked, this, &LogPanel::pExpandirLogs);
}

void LogPanel::pIngresarLog(const QString &s, bool bLimpiarString)
{
    // Split on LF; a line's leading and trailing CRs are removed, so "a\n\rb" gives the lines "a"
    // and "b".
    const QString entrada = bLimpiarString ? sqlgen::fUnaLinea(s) : s;
    QStringList lines{separador};
    for (QString line : entrada.split(u'\n')) {
        // "LF CR" and CR LF ends leave a CR at a line's edge: the view would take it for a
        // line end of its own.
        while (line.startsWith(u'\r'))
            line.remove(0, 1);
        while (line.endsWith(u'\r'))
            line.chop(1);
        lines.append(line);
    }
    // setText replaces the view's text: the log never keeps an earlier entry.
    m_memoLogs->setText(lines.join(u'\n'));
    pAbrir();
}

void LogPanel::pLimpiarLogs()
{
    m_memoLogs->clear();
}

void LogPanel::pBtnResultado(bool flag)
{
    m_btnresultado8->setText(flag ? QStringLiteral("Exito !!!") : QStringLiteral("Error !!!"));
    m_btnresultado8->setIcon(dialogs::fIconoEstandar(this, flag ? QStyle::SP_DialogApplyButton
                                                        : QStyle::SP_MessageBoxCritical));
    m_accionResultado->setVisible(true);
}

QString LogPanel::text() const
{
    return m_memoLogs->text();
}

void LogPanel::pAbrir()
{
    m_abierto = true;
    // The window, not the panel, applies the height.
    emit heightWanted(alturaAbierto);
}

void LogPanel::pColapsar()
{
    m_abierto = false;
    emit heightWanted(alturaCerrado);
}

void LogPanel::pExpandirLogs()
{
    // A modal viewer over the top-level window, holding the log text as it is when opened; exec
    // blocks until it closes.
    TfExpandirLogs visor(window());
    visor.ADatos = text();
    visor.exec();
}

} // namespace editor
