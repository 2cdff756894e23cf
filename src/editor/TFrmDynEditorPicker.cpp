#include "TFrmDynEditorPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QWheelEvent>

namespace editor {

namespace {

// A wheel turned over an unfocused value belongs to the form that scrolls under the
// pointer: it goes on to the scroll box instead of changing the value.
class EdicionFecha : public QDateTimeEdit {
public:
    using QDateTimeEdit::QDateTimeEdit;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QDateTimeEdit::wheelEvent(event);
    }
};

QString fFormatoVisible(DynDatePicker::Kind kind, int decimales)
{
    const QString fraccion = decimales > 0 ? QStringLiteral(".zzz") : QString();
    switch (kind) {
    case DynDatePicker::DateKind:
        return QStringLiteral("dd/MM/yyyy");
    case DynDatePicker::TimeKind:
        return QStringLiteral("HH:mm:ss") + fraccion;
    case DynDatePicker::DateTimeKind:
        break;
    }
    return QStringLiteral("dd/MM/yyyy HH:mm:ss") + fraccion;
}

} // namespace

DynDatePicker::DynDatePicker(Kind kind, const QString &fieldName, int decimales, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_decimales(qBound(0, decimales, 6))
{
    setToolTip(fieldName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_check = new QCheckBox(this);
    m_check->setChecked(true);
    m_edit = new EdicionFecha(this);
    m_edit->setDisplayFormat(fFormatoVisible(kind, m_decimales));
    m_edit->setCalendarPopup(kind != TimeKind);
    // Only a click or the keyboard gives it the focus, never a wheel passing over it.
    m_edit->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);

    connect(m_check, &QCheckBox::clicked, this, [this] {
        m_edit->setEnabled(m_check->isChecked());
        emit userChanged();
    });
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // The value also moves when the edit itself corrects or re-reads its text; only
        // an edit the user is working in counts.
        const QWidget *foco = QApplication::focusWidget();
        const bool delUsuario = foco && (foco == m_edit || m_edit->isAncestorOf(foco));
        if (!m_setting && delUsuario)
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

QString DynDatePicker::textoServidor() const
{
    const QDateTime valor = m_edit->dateTime();
    if (m_kind == DateKind)
        return valor.date().toString(QStringLiteral("yyyy-MM-dd"));
    QString texto = m_kind == TimeKind ? valor.time().toString(QStringLiteral("HH:mm:ss"))
                                       : valor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (m_decimales > 0) {
        // Milliseconds are what the edit holds; further digits are zeros.
        const QString fraccion = QStringLiteral("%1").arg(valor.time().msec(), 3, 10, QLatin1Char('0'))
                                     .leftJustified(6, QLatin1Char('0'));
        texto += QLatin1Char('.') + fraccion.left(m_decimales);
    }
    return texto;
}

} // namespace editor
