/*
 * Keeps a registry of every live wait form in creation order. The constructor and destructor
 * maintain it, and pMostrarEspera and pCerrarEspera scan it to reuse or delete only forms that are
 * not in a run. A form shows a prompt over a busy bar. beginRun and endRun count nested runs and
 * show the elapsed-time bar while the count is above zero. During a run, Esc, the close box and
 * Cancelar all become cancelRequested instead of closing. embedIn turns the form into a child
 * widget of a host and keeps it centred through an event filter on that host.
 */
#include "FrmWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

QList<tFrmWait *> &liveForms()
{
    // A function-local static, so the list exists before any form registers and is shared by all
    // of them.
    static QList<tFrmWait *> forms;
    return forms;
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

    // Refreshes the elapsed label five times a second, so each new second shows within 200 ms.
    m_tick.setInterval(200);
    connect(&m_tick, &QTimer::timeout, this, &tFrmWait::showElapsed);
    liveForms().append(this);
}

tFrmWait::~tFrmWait()
{
    // Removes the form from the registry before QDialog's destructor runs, so find and all never
    // return a destroyed form.
    liveForms().removeOne(this);
}

tFrmWait *tFrmWait::find()
{
    return liveForms().isEmpty() ? nullptr : liveForms().constLast();
}

QList<tFrmWait *> tFrmWait::all()
{
    return liveForms();
}

void tFrmWait::embedIn(QWidget *host)
{
    // Qt::Widget drops the window flags, so the form becomes a child drawn inside the host instead
    // of a window of its own.
    setParent(host, Qt::Widget);
    setAutoFillBackground(true);
    host->installEventFilter(this);
    centreInHost();
}

void tFrmWait::centreInHost()
{
    if (QWidget *host = parentWidget(); host && !isWindow())
        move(std::max(0, (host->width() - width()) / 2), std::max(0, (host->height() - height()) / 2));
}

bool tFrmWait::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the current parent recentre the form; every other event passes straight
    // through.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centreInHost();
    return QDialog::eventFilter(watched, event);
}

void tFrmWait::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Inside a child window the form has no frame of its own.
    if (!isWindow()) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void tFrmWait::setPrompt(const QString &text)
{
    // Pads the prompt with a space on each side, so prompt() returns the text with those spaces.
    prompt1->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
}

QString tFrmWait::prompt() const
{
    return prompt1->text();
}

void tFrmWait::beginRun()
{
    ++m_runs;
    // Each beginRun restarts the clock, so under nested runs the label counts from the latest
    // start.
    m_clock.start();
    showElapsed();
    m_tick.start();
    m_runBar->show();
}

void tFrmWait::endRun()
{
    // A call with no run open does nothing, and the bar hides only when the count returns to zero;
    // for example, two beginRun calls need two endRun calls.
    if (m_runs == 0 || --m_runs > 0)
        return;
    m_tick.stop();
    m_runBar->hide();
}

void tFrmWait::showElapsed()
{
    // Splits whole seconds into minutes and zero-padded seconds; for example, 125000 ms shows
    // 2:05.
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
        // Ignoring the event keeps the window open while the run goes on.
        event->ignore();
        emit cancelRequested();
        return;
    }
    QDialog::closeEvent(event);
}

void pMostrarEspera(const QString &text)
{
    tFrmWait *form = nullptr;
    const QList<tFrmWait *> forms = tFrmWait::all();
    // Ends with the last idle form in the registry, the newest one, so a form still in a run never
    // gets a new prompt.
    for (tFrmWait *f : forms) {
        if (!f->inRun())
            form = f;
    }
    if (!form)
        form = new tFrmWait;
    form->setPrompt(text);
    form->show();
    form->raise();
    // The caller is about to block the event loop: let the window appear and paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // repaint paints synchronously, after processEvents has let the window appear.
    form->repaint();
}

void pCerrarEspera()
{
    // The forms of requests still running belong to them.
    const QList<tFrmWait *> forms = tFrmWait::all();
    for (tFrmWait *f : forms) {
        // Deleting rather than hiding also takes the form out of the registry, through the
        // destructor.
        if (!f->inRun())
            delete f;
    }
}

} // namespace dialogs
