#include "TFrmDynEditorPicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

namespace editor {

DynDatePicker::DynDatePicker(Kind kind, const QString &fieldName, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    setToolTip(fieldName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_check = new QCheckBox(this);
    m_check->setChecked(true);
    m_edit = new QDateTimeEdit(this);
    m_edit->setDisplayFormat(kind == TimeKind ? QStringLiteral("HH:mm") : QStringLiteral("dd/MM/yyyy"));
    m_edit->setCalendarPopup(kind == DateKind);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);

    connect(m_check, &QCheckBox::clicked, this, [this] {
        m_edit->setEnabled(m_check->isChecked());
        emit userChanged();
    });
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_setting)
            emit userChanged();
    });
}

bool DynDatePicker::isChecked() const
{
    return m_check->isChecked();
}

void DynDatePicker::setChecked(bool checked)
{
    m_check->setChecked(checked);
    m_edit->setEnabled(checked);
}

QDateTime DynDatePicker::dateTime() const
{
    return m_edit->dateTime();
}

void DynDatePicker::setDateTime(const QDateTime &value)
{
    m_setting = true;
    m_edit->setDateTime(value);
    m_setting = false;
}

} // namespace editor
