#include "FrmWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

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

    // Elapsed time and "Cancelar": only while a server request runs.
    m_runBar = new QWidget(this);
    m_elapsed = new QLabel(m_runBar);
    m_elapsed->setObjectName(QStringLiteral("elapsed"));
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), m_runBar);
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    m_cancel->setAutoDefault(false);
    auto *runLayout = new QHBoxLayout(m_runBar);
    runLayout->setContentsMargins(8, 0, 8, 4);
    runLayout->addWidget(m_elapsed, 1);
    runLayout->addWidget(m_cancel);
    m_runBar->hide();
    connect(m_cancel, &QPushButton::clicked, this, &tFrmWait::cancelRequested);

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
    layout->addWidget(m_runBar);
    layout->addWidget(Pb);

    m_tick.setInterval(200);
    connect(&m_tick, &QTimer::timeout, this, &tFrmWait::showElapsed);
}

tFrmWait *tFrmWait::find()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String(formName)) {
            if (auto *form = qobject_cast<tFrmWait *>(window))
                return form;
        }
    }
    return nullptr;
}

void tFrmWait::setPrompt(const QString &text)
{
    prompt1->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
}

QString tFrmWait::prompt() const
{
    return prompt1->text();
}

void tFrmWait::beginRun()
{
    ++m_runs;
    m_clock.start();
    showElapsed();
    m_tick.start();
    m_runBar->show();
    // The rest of the program waits for the request; only this form takes input.
    setModality(Qt::ApplicationModal);
}

void tFrmWait::endRun()
{
    if (m_runs == 0 || --m_runs > 0)
        return;
    m_tick.stop();
    m_runBar->hide();
    setModality(Qt::NonModal);
}

void tFrmWait::setModality(Qt::WindowModality modality)
{
    if (windowModality() == modality)
        return;
    // Modality takes effect when the window is shown.
    const bool visible = isVisible();
    if (visible)
        hide();
    setWindowModality(modality);
    if (visible)
        show();
}

void tFrmWait::showElapsed()
{
    const qint64 seconds = m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
    m_elapsed->setText(QStringLiteral("Tiempo transcurrido: %1:%2")
                           .arg(seconds / 60)
                           .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void tFrmWait::reject()
{
    // Esc during a run asks to cancel it; the form closes when the run ends.
    if (inRun())
        emit cancelRequested();
    else
        QDialog::reject();
}

void tFrmWait::closeEvent(QCloseEvent *event)
{
    if (inRun()) {
        event->ignore();
        emit cancelRequested();
        return;
    }
    QDialog::closeEvent(event);
}

void pMostrarEspera(const QString &text)
{
    tFrmWait *form = tFrmWait::find();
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
    delete tFrmWait::find();
}

} // namespace dialogs
