#pragma once

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

namespace editor {

// The date, date-time or time picker of the dynamic record editor: a check box that says
// whether the field has a value, beside the value itself, shown to the second and, for a
// column with fractions, to the millisecond. It remembers its field by name (also its hint).
// Values set from code are quiet; userChanged() tells only of changes the user made: a
// click on the check box, or an edit of the value while it has the focus (a wheel over it
// while unfocused scrolls the form and changes nothing).
class DynDatePicker : public QWidget {
    Q_OBJECT
public:
    enum Kind { DateKind, TimeKind, DateTimeKind };

    // `decimales`: the column's fraction digits (DATETIME(6) has six).
    DynDatePicker(Kind kind, const QString &fieldName, int decimales = 0, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    int decimales() const { return m_decimales; }
    QString fieldName() const { return toolTip(); }
    bool isChecked() const;
    void setChecked(bool checked);
    QDateTime dateTime() const;
    void setDateTime(const QDateTime &value);
    // The value in the server's own notation ("2024-05-06 07:08:09.123000"), with as many
    // fraction digits as the column has.
    QString textoServidor() const;

    QCheckBox *checkBox() const { return m_check; }
    QDateTimeEdit *editor() const { return m_edit; }

signals:
    void userChanged();

private:
    Kind m_kind;
    int m_decimales = 0;
    QCheckBox *m_check = nullptr;
    QDateTimeEdit *m_edit = nullptr;
    bool m_setting = false;
};

} // namespace editor
