/*
 * A read-only viewer for SQL text. tFrmSynEdit shows the text in a Scintilla editor, highlighted
 * by an SQL lexer in the system's fixed-width font, over a bar with Cerrar, which ends the form
 * with mrCancel, and Copiar. pVerTexto builds one, loads the text and blocks in exec until it is
 * closed, ignoring the result.
 */
#include "FrmSynEdit.h"
#include "ModalResult.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

tFrmSynEdit::tFrmSynEdit(QWidget *parent)
    : ModalForm(parent)
{
    setFixedSize(900, 600);
    setFormColour(QColor());

    SynEdit = new QsciScintilla(this);
    SynEdit->setObjectName(QStringLiteral("SynEdit"));
    // Parented to the editor, so it is destroyed with it.
    SynSQLSyn = new QsciLexerSQL(SynEdit);
    SynSQLSyn->setObjectName(QStringLiteral("SynSQLSyn"));
    SynSQLSyn->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SynEdit->setLexer(SynSQLSyn);
    SynEdit->setUtf8(true);
    SynEdit->setReadOnly(true);

    panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    panel1->setFrameStyle(QFrame::NoFrame);
    panel1->setFixedHeight(40);

    btncerrar = addResultButton(panel1, QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton,
                                mrCancel);
    btncerrar->setObjectName(QStringLiteral("btncerrar"));
    btnCopiar = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon),
                                QStringLiteral("Copiar"), panel1);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    connect(btnCopiar, &QPushButton::clicked, this, [this] {
        // Copies the whole text to the clipboard by selecting everything first; the selection
        // stays visible afterwards.
        SynEdit->selectAll(true);
        SynEdit->copy();
    });

    auto *bar = new QHBoxLayout(panel1);
    bar->setContentsMargins(10, 6, 6, 3);
    bar->setSpacing(16);
    bar->addWidget(btncerrar);
    bar->addWidget(btnCopiar);
    bar->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 0);
    layout->setSpacing(3);
    layout->addWidget(SynEdit, 1);
    layout->addWidget(panel1);
    // Focus starts on Cerrar rather than in the editor, so pressing Space closes the viewer
    // straight away.
    btncerrar->setFocus();
}

void tFrmSynEdit::setText(const QString &text)
{
    SynEdit->setText(text);
}

QString tFrmSynEdit::text() const
{
    return SynEdit->text();
}

void pVerTexto(const QStringList &lines)
{
    // Joins with single newlines, so an empty list shows an empty viewer and a one-element list
    // shows that line alone.
    pVerTexto(lines.join(QLatin1Char('\n')));
}

void pVerTexto(const QString &text)
{
    tFrmSynEdit form;
    form.setText(text);
    form.exec();
}

} // namespace dialogs
