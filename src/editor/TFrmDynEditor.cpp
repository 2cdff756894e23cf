/*
 * Builds a form with one input per visible field of the dataset attached to FDS, placed by hand,
 * top to bottom, on a client widget inside a scroll area, with a navigator below. Values flow both
 * ways: each of the four DataSource signals makes pRefrescarControles copy the current record into
 * every input listed in m_bound, and user edits go through pEscribir or pEscribirPicker to
 * pEscribirCampo, which puts the dataset in edit state and writes the field. While a write runs,
 * m_writing keeps the signals it causes from rewriting the inputs. Generated widgets carry the
 * "tag" property, which is how they are found again for resizing and deletion.
 */
#include "TFrmDynEditor.h"

#include "TFrmDynEditorPicker.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "forms/TDBNavigator.h"
#include "grid/DataSetModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace editor {

namespace {

// Name of the dynamic property that marks a widget as built by the form.
const char *const kTag = "tag";

bool isGenerated(const QObject *o)
{
    return o->property(kTag).toInt() == TFrmDynEditor::generatedTag;
}

// Types for which an emptied line input writes an empty string instead of NULL.
bool isTextType(db::DataType type)
{
    return type == db::DataType::WideString || type == db::DataType::Memo || type == db::DataType::Blob
        || type == db::DataType::VarBytes;
}

// What an empty input shows for a NULL field, greyed as the grid shows it; nothing for an
// empty text.
QString fMarcaNulo(const db::Field *field)
{
    return field && field->isNull() ? grid::DataSetModel::nullText() : QString();
}

} // namespace

TFrmDynEditor::TFrmDynEditor(QWidget *owner) : QDialog(owner)
{
    CreateNew();
}

TFrmDynEditor::~TFrmDynEditor()
{
    // Inputs go before the dataset is detached, and the form stops listening so that detaching it
    // refreshes nothing.
    pBorrarControles();
    FDS->disconnect(this);
    // Read before setDataSet(nullptr), after which the data source no longer gives the dataset
    // back.
    db::Query *owned = FOwnsDataSet ? FDS->dataSet() : nullptr;
    FNavigator->setDataSource(nullptr);
    FDS->setDataSet(nullptr);
    // A dataset handed over to the form goes with it.
    delete owned;
}

void TFrmDynEditor::CreateNew()
{
    setWindowTitle(QStringLiteral("Editor dinamico"));
    resize(900, 680);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The form's single data source, which the navigator also drives.
    FDS = new db::DataSource(this);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("FScroll"));
    FScroll->setFrameShape(QFrame::NoFrame);
    // The client is sized by pAjustarAnchos from the rows built, not by the scroll area.
    FScroll->setWidgetResizable(false);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The range always exceeds the client height by the bottom margin.
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("FScrollClient"));
    FScroll->setWidget(m_client);
    // Lets eventFilter react to viewport resizes and rewiden the inputs.
    FScroll->viewport()->installEventFilter(this);

    FNavigator = new forms::TDBNavigator(this);
    FNavigator->setObjectName(QStringLiteral("FNavigator"));
    FNavigator->setVisibleButtons(forms::TDBNavigator::allButtons());
    FNavigator->setDataSource(FDS);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FScroll, 1);
    layout->addWidget(FNavigator);
    FScroll->setFocus();

    connect(FDS, &db::DataSource::dataSetChanged, this, &TFrmDynEditor::pRefrescarControles);
    connect(FDS, &db::DataSource::recordChanged, this, &TFrmDynEditor::pRefrescarControles);
    connect(FDS, &db::DataSource::currentChanged, this, &TFrmDynEditor::pRefrescarControles);
    connect(FDS, &db::DataSource::stateChanged, this, &TFrmDynEditor::pRefrescarControles);
}

// Throws DbError on a null dataset. A previous owned dataset is deleted only if it is a different
// one, and only after its controls are gone. Attaching the same dataset again just replaces the
// ownership flag with OwnIt and rebuilds.
void TFrmDynEditor::AttachDataSet(db::Query *ADataSet, bool OwnIt)
{
    if (!ADataSet)
        throw db::DbError(QStringLiteral("Dataset is nil"));
    db::Query *previous = FDS->dataSet();
    if (FOwnsDataSet && previous && previous != ADataSet) {
        pBorrarControles();
        FDS->setDataSet(nullptr);
        delete previous;
    }
    FDS->setDataSet(ADataSet);
    FOwnsDataSet = OwnIt;
    pConstruirControles();
}

QList<QWidget *> TFrmDynEditor::generatedControls() const
{
    QList<QWidget *> out;
    // Children of the client in creation order, keeping only the tagged widgets.
    for (QObject *o : m_client->children()) {
        if (o->isWidgetType() && isGenerated(o))
            out << static_cast<QWidget *>(o);
    }
    return out;
}

void TFrmDynEditor::pBorrarControles()
{
    // The bindings and pickers go first, so that neither list holds a widget that is about to be
    // deleted.
    m_bound.clear();
    FDatePickers.clear();
    const QList<QWidget *> controls = generatedControls();
    // Deletion runs in reverse creation order.
    for (auto it = controls.crbegin(); it != controls.crend(); ++it)
        delete *it;
}

int TFrmDynEditor::clientWidth() const
{
    // Before the first show the viewport has not been laid out yet: its width is the scroll
    // box's less the scroll bar.
    if (FScroll->isVisible())
        return FScroll->viewport()->width();
    // Example: a 600-wide contents rect and a 17-wide scroll bar hint give 583.
    return FScroll->contentsRect().width() - FScroll->verticalScrollBar()->sizeHint().width();
}

// Tags the control, stretches it between the left and right margins at the current top, and moves
// m_finalTop below it. For example, margins of 8, a client width of 600 and a height of 24 give a
// width of 584, and the next row starts 24 + FRowGap lower.
QWidget *TFrmDynEditor::fAgregarControl(QWidget *control, int height)
{
    control->setProperty(kTag, generatedTag);
    control->setGeometry(FMargins.left(), m_finalTop, clientWidth() - FMargins.left() - FMargins.right(),
                         height);
    control->show();
    m_finalTop += height + FRowGap;
    return control;
}

void TFrmDynEditor::pConstruirControles()
{
    pBorrarControles();
    // Activating the layout first gives the scroll area its size before clientWidth() is read for
    // the first row.
    if (layout())
        layout()->activate();
    m_finalTop = FMargins.top();
    db::Query *q = FDS->dataSet();
    if (q && q->isActive()) {
        // A dataset that cannot be modified makes every input read-only, whatever each field says.
        const bool readOnlySet = !q->canModify();
        for (int i = 0; i < q->fieldCount(); ++i) {
            const db::Field &field = q->field(i);
            if (!field.visible())
                continue;
            const QString caption = field.displayLabel().trimmed();
            const bool readOnly = readOnlySet || field.readOnly();
            const db::DataType type = field.dataType();
            if (type == db::DataType::Boolean) {
                // A Boolean field gets no separate label; its caption sits on the check box.
                auto *check = new QCheckBox(caption, m_client);
                check->setEnabled(!readOnly);
                fAgregarControl(check, check->sizeHint().height());
                m_bound.push_back({check, field.fieldName(), Binding::Check});
                // The binding is looked up in m_bound at click time, so the write uses the field
                // name stored there.
                connect(check, &QCheckBox::clicked, this, [this, check] {
                    for (const BoundControl &b : m_bound) {
                        if (b.widget == check)
                            pEscribir(b);
                    }
                });
                continue;
            }
            auto *label = new QLabel(caption, m_client);
            // The label is tagged by hand, not through fAgregarControl, so it keeps its natural
            // width; pAjustarAnchos also skips labels.
            label->setProperty(kTag, generatedTag);
            label->move(FMargins.left(), m_finalTop);
            label->adjustSize();
            label->show();
            // The input starts a fixed FLabelHeight below the label, whatever the label's actual
            // height.
            m_finalTop += FLabelHeight;

            QWidget *input = nullptr;
            Binding kind = Binding::Line;
            if (type == db::DataType::Date || type == db::DataType::Time || type == db::DataType::DateTime) {
                // Time fields get a time picker, Date fields a date picker, and DateTime fields a
                // picker for both.
                const DynDatePicker::Kind clase = type == db::DataType::Time ? DynDatePicker::TimeKind
                    : type == db::DataType::Date                              ? DynDatePicker::DateKind
                                                                              : DynDatePicker::DateTimeKind;
                auto *picker = new DynDatePicker(clase, field.fieldName(), field.decimals(), m_client);
                picker->setEnabled(!readOnly);
                FDatePickers << picker;
                connect(picker, &DynDatePicker::userChanged, this, [this, picker] { pEscribirPicker(picker); });
                input = fAgregarControl(picker, FEditHeight);
                kind = Binding::Picker;
            } else if (type == db::DataType::Memo || type == db::DataType::Blob) {
                auto *memo = new QPlainTextEdit(m_client);
                memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                memo->setReadOnly(readOnly);
                memo->setTabChangesFocus(true);
                const QString name = field.fieldName();
                // setPlainText also emits textChanged; without the "refreshing" guard, every
                // refresh would write the text back into the field and start an edit.
                connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, name] {
                    if (memo->property("refreshing").toBool())
                        return;
                    pEscribir({memo, name, Binding::Memo});
                });
                input = fAgregarControl(memo, FMemoHeight);
                kind = Binding::Memo;
            } else {
                auto *edit = new QLineEdit(m_client);
                edit->setReadOnly(readOnly);
                // The length limit applies only to non-numeric WideString fields with a positive
                // size.
                if (field.size() > 0 && !field.isNumeric() && type == db::DataType::WideString)
                    edit->setMaxLength(field.size());
                const QString name = field.fieldName();
                // textEdited comes only from the user, not from setText, so refreshes do not write
                // back.
                connect(edit, &QLineEdit::textEdited, this,
                        [this, edit, name] { pEscribir({edit, name, Binding::Line}); });
                input = fAgregarControl(edit, FEditHeight);
            }
            // Check boxes were added to m_bound before their continue; every other kind is added
            // here.
            m_bound.push_back({input, field.fieldName(), kind});
        }
    }
    pAjustarAnchos();
    pRefrescarControles();
}

void TFrmDynEditor::pAjustarAnchos()
{
    const int width = clientWidth();
    const int inputWidth = width - FMargins.left() - FMargins.right();
    // Example: bottom margin 10, rows ending at 400, viewport 500 tall give a client 510 tall,
    // always taller than the viewport by the bottom margin.
    const int range = FMargins.bottom() + qMax(m_finalTop, FScroll->viewport()->height());
    m_client->resize(width, range);
    for (QWidget *w : generatedControls()) {
        if (!qobject_cast<QLabel *>(w))
            w->resize(inputWidth, w->height());
    }
}

bool TFrmDynEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FScroll->viewport() && event->type() == QEvent::Resize)
        pAjustarAnchos();
    return QDialog::eventFilter(watched, event);
}

// ---- values

void TFrmDynEditor::pRefrescarControles()
{
    db::Query *q = FDS->dataSet();
    // Skipped during a write, so that the dataset's own notices do not overwrite the input being
    // typed in.
    if (m_writing || !q)
        return;
    // A dataset in Insert state has a record to show even when it is otherwise empty.
    const bool hasRecord = q->isActive() && (q->state() == db::DataSetState::Insert || !q->isEmpty());
    for (const BoundControl &b : m_bound) {
        const db::Field *field = hasRecord ? q->findField(b.fieldName) : nullptr;
        switch (b.kind) {
        case Binding::Check: {
            auto *check = static_cast<QCheckBox *>(b.widget);
            // A NULL field shows as unchecked.
            check->setChecked(field && !field->isNull() && field->asBoolean());
            break;
        }
        case Binding::Line: {
            auto *edit = static_cast<QLineEdit *>(b.widget);
            const QString text = field ? field->asString() : QString();
            // Setting an equal text would move the caret of the input being typed in.
            if (edit->text() != text)
                edit->setText(text);
            // The placeholder shows the grid's null text only when the field is NULL and the input
            // is therefore empty.
            edit->setPlaceholderText(fMarcaNulo(field));
            break;
        }
        case Binding::Memo: {
            auto *memo = static_cast<QPlainTextEdit *>(b.widget);
            const QString text = field ? field->asString() : QString();
            if (memo->toPlainText() != text) {
                memo->setProperty("refreshing", true);
                memo->setPlainText(text);
                memo->setProperty("refreshing", false);
            }
            memo->setPlaceholderText(fMarcaNulo(field));
            break;
        }
        case Binding::Picker:
            pRefrescarPicker(static_cast<DynDatePicker *>(b.widget), *q);
            break;
        }
    }
}

// A missing or NULL field leaves the picker unchecked, showing today at midnight.
void TFrmDynEditor::pRefrescarPicker(DynDatePicker *picker, db::Query &query)
{
    const bool hasRecord =
        query.isActive() && (query.state() == db::DataSetState::Insert || !query.isEmpty());
    const db::Field *field = hasRecord ? query.findField(picker->fieldName()) : nullptr;
    const QDate today = QDate::currentDate();
    const bool timeKind = picker->kind() == DynDatePicker::TimeKind;
    if (!field || field->isNull()) {
        picker->setChecked(false);
        picker->setDateTime(QDateTime(today, QTime(0, 0)));
        return;
    }
    const QVariant v = field->value();
    QDateTime value;
    // A value of any other variant type leaves value invalid and is handled below.
    if (v.typeId() == QMetaType::QDateTime)
        value = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        value = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QTime)
        value = QDateTime(today, v.toTime());
    if (!value.isValid()) {
        // A zero date or a time beyond a day: shown unchecked, the field keeps its value.
        picker->setChecked(false);
        return;
    }
    picker->setChecked(true);
    // Each picker kind shows only its own part: a time is put on today's date, and a date is shown
    // at midnight.
    if (timeKind)
        picker->setDateTime(QDateTime(today, value.time()));
    else if (picker->kind() == DynDatePicker::DateKind)
        picker->setDateTime(QDateTime(value.date(), QTime(0, 0)));
    else
        picker->setDateTime(value);
}

// Does nothing without an active dataset or with an unknown field name. A Browse dataset is put
// into Edit first. A failure to enter edit is reported through the navigator and a failed write
// through showError, and in both cases the inputs are refreshed back to the dataset's values.
// m_writing is cleared on every path.
void TFrmDynEditor::pEscribirCampo(const QString &fieldName, const std::function<void(db::Field &)> &write)
{
    db::Query *q = FDS->dataSet();
    if (!q || !q->isActive())
        return;
    db::Field *field = q->findField(fieldName);
    if (!field)
        return;
    m_writing = true;
    try {
        if (q->state() == db::DataSetState::Browse)
            q->edit();
    } catch (const db::DbError &e) {
        m_writing = false;
        forms::TDBNavigator::showDataSetError(*q, e, forms::TDBNavigator::nbEdit);
        pRefrescarControles();
        return;
    }
    try {
        write(*field);
    } catch (const db::DbError &e) {
        m_writing = false;
        db::showError(e);
        pRefrescarControles();
        return;
    }
    m_writing = false;
}

void TFrmDynEditor::pEscribir(const BoundControl &bound)
{
    // The lambda captures bound by reference; this is enough because pEscribirCampo calls it
    // before returning, while even a temporary BoundControl still exists.
    pEscribirCampo(bound.fieldName, [&bound](db::Field &field) {
        switch (bound.kind) {
        case Binding::Check:
            field.setValue(static_cast<QCheckBox *>(bound.widget)->isChecked());
            break;
        case Binding::Line: {
            const QString text = static_cast<QLineEdit *>(bound.widget)->text();
            // An emptied number or date is no value; an emptied text is an empty text.
            field.setValue(text.isEmpty() && !isTextType(field.dataType()) ? QVariant() : QVariant(text));
            break;
        }
        case Binding::Memo:
            field.setValue(static_cast<QPlainTextEdit *>(bound.widget)->toPlainText());
            break;
        // Pickers are written by pEscribirPicker, never through this path.
        case Binding::Picker:
            break;
        }
    });
}

void TFrmDynEditor::pEscribirPicker(DynDatePicker *picker)
{
    // An unchecked picker clears the field to NULL.
    pEscribirCampo(picker->fieldName(), [picker](db::Field &field) {
        // Written in the server's notation, with the seconds and the fraction the user sees:
        // nothing of the value is rounded away on the way.
        if (!picker->isChecked())
            field.clear();
        else
            field.setValue(picker->textoServidor());
    });
}

} // namespace editor
