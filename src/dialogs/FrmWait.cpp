#include "FrmWait.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dialogs {

namespace {

tFrmWait *openWaitForm()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String(tFrmWait::formName)) {
            if (auto *form = qobject_cast<tFrmWait *>(window))
                return form;
        }
    }
    return nullptr;
}

} // namespace

tFrmWait::tFrmWait(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(formName));
    setWindowTitle(QStringLiteral(" Procesando "));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(400, 125);

    prompt1 = new QLabel(this);
    prompt1->setObjectName(QStringLiteral("prompt"));
    prompt1->setFont(QFont(QStringLiteral("Tahoma"), 12));
    prompt1->setAlignment(Qt::AlignCenter);
    prompt1->setWordWrap(true);

    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    // An empty range makes the bar a busy indicator.
    Pb->setRange(0, 0);
    Pb->setTextVisible(false);
    Pb->setFixedHeight(3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(prompt1, 1);
    layout->addWidget(Pb);
}

void tFrmWait::setPrompt(const QString &text)
{
    prompt1->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
}

QString tFrmWait::prompt() const
{
    return prompt1->text();
}

void pMostrarEspera(const QString &text)
{
    tFrmWait *form = openWaitForm();
    if (!form)
        form = new tFrmWait;
    form->setPrompt(text);
    form->show();
    form->raise();
    // The caller is about to block the event loop: let the window appear and paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form->repaint();
}

void pCerrarEspera()
{
    delete openWaitForm();
}

} // namespace dialogs
