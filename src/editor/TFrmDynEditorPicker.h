#pragma once

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

namespace editor {

// The date or time picker of the dynamic record editor: a check box that says whether the
// field has a value, beside the date or time itself. It remembers its field by name (also
// its hint). Values set from code are quiet; userChanged() tells of the user's changes.
class DynDatePicker : public QWidget {
    Q_OBJECT
public:
    enum Kind { DateKind, TimeKind };

    DynDatePicker(Kind kind, const QString &fieldName, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString fieldName() const { return toolTip(); }
    bool isChecked() const;
    void setChecked(bool checked);
    QDateTime dateTime() const;
    void setDateTime(const QDateTime &value);

    QCheckBox *checkBox() const { return m_check; }
    QDateTimeEdit *editor() const { return m_edit; }

signals:
    void userChanged();

private:
    Kind m_kind;
    QCheckBox *m_check = nullptr;
    QDateTimeEdit *m_edit = nullptr;
    bool m_setting = false;
};

} // namespace editor
