#pragma once

#include "db/DataSource.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QToolButton;

namespace db {
class DbError;
class Query;
}

namespace forms {

// A bar of buttons that moves through and edits the dataset of a data source. Buttons are
// enabled by the dataset's state: no moving back from the first record nor forward from
// the last, post and cancel only while a record is being edited or inserted, no editing of
// a dataset that cannot be modified.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        nbFirst = 0x001,
        nbPrior = 0x002,
        nbNext = 0x004,
        nbLast = 0x008,
        nbInsert = 0x010,
        nbDelete = 0x020,
        nbEdit = 0x040,
        nbPost = 0x080,
        nbCancel = 0x100,
        nbRefresh = 0x200,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr int ButtonCount = 10;
    static Buttons allButtons() { return Buttons(0x3ff); }

    explicit TDBNavigator(QWidget *parent);
    ~TDBNavigator() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    void setVisibleButtons(Buttons buttons);
    Buttons visibleButtons() const { return m_visible; }
    // Deleting asks first unless turned off.
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    bool confirmDelete() const { return m_confirmDelete; }

    QToolButton *button(Button which) const;
    // Shows once an error raised by a button's action (or by a data control doing the
    // same): a dataset whose owner hooked that kind of error has reported it already.
    static void showDataSetError(const db::Query &query, const db::DbError &error, Button action);
    // Runs what the button does, as a click does (errors shown, not raised).
    void btnClick(Button which);

signals:
    // After a button's action ran (also when it failed).
    void clicked(forms::TDBNavigator::Button which);

private:
    static int indexOf(Button which);
    db::Query *dataSet() const;
    void updateButtons();
    void runAction(Button which);

    QPointer<db::DataSource> m_source;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    Buttons m_visible = allButtons();
    bool m_confirmDelete = true;
};

} // namespace forms

Q_DECLARE_OPERATORS_FOR_FLAGS(forms::TDBNavigator::Buttons)
