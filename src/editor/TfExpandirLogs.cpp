/*
 * Shows the text in ADatos inside a Scintilla view placed in the content panel of the Tadia2 base
 * dialog. The first button is hidden, and the second button becomes the default "Cerrar".
 */
#include "TfExpandirLogs.h"

#include "LogPanel.h"

#include <Qsci/qsciscintilla.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

TfExpandirLogs::TfExpandirLogs(QWidget *parent)
    : Tadia2(parent)
{
    setObjectName(QStringLiteral("fExpandirLogs"));
    setWindowTitle(QStringLiteral("Datos"));

    m_memoLogs = new QsciScintilla(pnlContenido);
    m_memoLogs->setObjectName(QStringLiteral("memoLogs"));
    pPrepararVistaLog(m_memoLogs);
    auto *layout = new QVBoxLayout(pnlContenido);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memoLogs);

    sBitBtn1->hide();
    sBitBtn2->setText(QStringLiteral("Cerrar"));
    sBitBtn2->setDefault(true);
    resize(886, 565);
}

void TfExpandirLogs::showEvent(QShowEvent *event)
{
    // ADatos is read only here, so its value when the window is shown is what gets displayed.
    m_memoLogs->setText(ADatos);
    Tadia2::showEvent(event);
}

} // namespace editor
