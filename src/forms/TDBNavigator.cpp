/*
 * Builds one row of tool buttons from kButtons, binding button i to flag 1 << i, and follows a
 * data source's signals to recompute which buttons are enabled. A click goes through btnClick: it
 * ignores disabled buttons and asks before deleting. It then runs the Query operation in
 * runAction, routes any DbError through showDataSetError, refreshes the buttons and emits clicked.
 */
#include "TDBNavigator.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "dialogs/ModalResult.h"
#include "dialogs/SystemMessage.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace forms {

namespace {

struct ButtonText {
    const char *name;
    const char *glyph;
    const char *hint;
};

// In the order of the flags.
const ButtonText kButtons[TDBNavigator::ButtonCount] = {
    {"nbFirst", "|\u25C0", "Primer registro"},
    {"nbPrior", "\u25C0", "Registro anterior"},
    {"nbNext", "\u25B6", "Registro siguiente"},
    {"nbLast", "\u25B6|", "\u00DAltimo registro"},
    {"nbInsert", "+", "Insertar registro"},
    {"nbDelete", "\u2212", "Eliminar registro"},
    {"nbEdit", "\u25B2", "Editar registro"},
    {"nbPost", "\u2714", "Grabar cambios"},
    {"nbCancel", "\u2716", "Cancelar cambios"},
    {"nbRefresh", "\u21BB", "Refrescar datos"},
};

// Callers check for null first; both Edit and Insert count as editing.
bool editing(const db::Query *q)
{
    return q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert;
}

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        b->setText(QString::fromUtf8(kButtons[i].glyph));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(25, 25);
        // Example: i = 4 gives 0x010, nbInsert, matching the fifth entry of kButtons.
        const Button which = Button(1 << i);
        connect(b, &QToolButton::clicked, this, [this, which] { btnClick(which); });
        layout->addWidget(b);
        m_buttons[size_t(i)] = b;
    }
    layout->addStretch(1);
    updateButtons();
}

TDBNavigator::~TDBNavigator()
{
    // Cuts every connection from the source to this widget, so no updateButtons reaches a widget
    // being destroyed.
    if (m_source)
        m_source->disconnect(this);
}

// A linear search over single flags; a value that is not exactly one flag gives 0, the first
// button.
int TDBNavigator::indexOf(Button which)
{
    for (int i = 0; i < ButtonCount; ++i) {
        if (which == Button(1 << i))
            return i;
    }
    return 0;
}

QToolButton *TDBNavigator::button(Button which) const
{
    return m_buttons[size_t(indexOf(which))];
}

// The old source is disconnected before switching, so its signals stop refreshing this bar.
void TDBNavigator::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::dataSetChanged, this, &TDBNavigator::updateButtons);
        connect(m_source, &db::DataSource::stateChanged, this, &TDBNavigator::updateButtons);
        connect(m_source, &db::DataSource::currentChanged, this, &TDBNavigator::updateButtons);
        connect(m_source, &db::DataSource::recordChanged, this, &TDBNavigator::updateButtons);
        // Queued, so the slot runs after the QPointer has cleared and the buttons then disable.
        connect(m_source, &QObject::destroyed, this, &TDBNavigator::updateButtons,
                Qt::QueuedConnection);
    }
    updateButtons();
}

void TDBNavigator::setVisibleButtons(Buttons buttons)
{
    m_visible = buttons;
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[size_t(i)]->setVisible(m_visible.testFlag(Button(1 << i)));
}

db::Query *TDBNavigator::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

// Example: with 5 records, recNo 1 disables first and prior, while recNo 5 disables next and last.
// A recNo of 0 disables all four unless a record is being inserted.
void TDBNavigator::updateButtons()
{
    const db::Query *q = dataSet();
    const bool active = q && q->isActive();
    const bool inserting = active && q->state() == db::DataSetState::Insert;
    const int recNo = active ? q->recNo() : 0;
    const int count = active ? q->recordCount() : 0;
    // While inserting, moving away posts the new record, so both directions stay open.
    // By position rather than bof/eof: those stay as the last move left them when the
    // record is set directly.
    const bool up = active && (inserting || recNo > 1);
    const bool down = active && (inserting || (recNo >= 1 && recNo < count));
    const bool canModify = active && q->canModify();
    const bool isEditing = active && editing(q);

    button(nbFirst)->setEnabled(up);
    button(nbPrior)->setEnabled(up);
    button(nbNext)->setEnabled(down);
    button(nbLast)->setEnabled(down);
    button(nbInsert)->setEnabled(canModify);
    // canModify is false without an active dataset, so q is never read when it is null.
    button(nbDelete)->setEnabled(canModify && !q->isEmpty());
    button(nbEdit)->setEnabled(canModify && !isEditing && !q->isEmpty());
    button(nbPost)->setEnabled(canModify && isEditing);
    button(nbCancel)->setEnabled(canModify && isEditing);
    button(nbRefresh)->setEnabled(active);
}

void TDBNavigator::btnClick(Button which)
{
    db::Query *q = dataSet();
    // A disabled button does nothing, also when btnClick is called from code rather than by a
    // click.
    if (!q || !button(which)->isEnabled())
        return;
    // Anything but OK cancels the delete, and no clicked signal is emitted.
    if (which == nbDelete && m_confirmDelete
        && dialogs::fMsgSistema(QStringLiteral("\u00BFEliminar el registro?"),
                                dialogs::mbOkCancel | dialogs::mbIconQuestion)
               != dialogs::mrOk)
        return;
    try {
        runAction(which);
    } catch (const db::DbError &e) {
        showDataSetError(*q, e, which);
    }
    // The buttons refresh and clicked goes out also after a failed action.
    updateButtons();
    emit clicked(which);
}

// Each kind of action selects the hook its owner may have set; a set hook means the error was
// already reported. Refresh has no hook, so its errors are always shown. The default case covers
// moving, post and cancel.
void TDBNavigator::showDataSetError(const db::Query &query, const db::DbError &error, Button action)
{
    std::function<void(db::Query &, const db::DbError &)> hook;
    switch (action) {
    case nbDelete:
        hook = query.onDeleteError;
        break;
    case nbEdit:
    case nbInsert:
        hook = query.onEditError;
        break;
    case nbRefresh:
        break;
    default:
        hook = query.onPostError;   // moving off a record being edited posts it
        break;
    }
    if (!hook)
        db::showError(error);
}

// The dataset is assumed to be present, as btnClick checks before calling this.
void TDBNavigator::runAction(Button which)
{
    db::Query &q = *dataSet();
    switch (which) {
    case nbFirst:
        q.first();
        break;
    case nbPrior:
        q.prior();
        break;
    case nbNext:
        q.next();
        break;
    case nbLast:
        q.last();
        break;
    case nbInsert:
        q.insert();
        break;
    case nbDelete:
        q.remove();
        break;
    case nbEdit:
        q.edit();
        break;
    case nbPost:
        q.post();
        break;
    case nbCancel:
        q.cancel();
        break;
    case nbRefresh:
        q.refresh();
        break;
    }
}

} // namespace forms
