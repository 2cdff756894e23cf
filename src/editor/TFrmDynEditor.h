#pragma once

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QString>

#include <functional>
#include <vector>

class QScrollArea;

namespace db {
class DataSource;
class Field;
class Query;
}

namespace forms {
class TDBNavigator;
}

namespace editor {

class DynDatePicker;

// A record form generated for any open dataset: one input per visible field, stacked in a
// scroll box, with a navigator to move between rows and edit them. The form never posts by
// itself: the navigator does, or the dataset when the row is left.
//
//   boolean field                         check box
//   date, date-time and timestamp field   label + date picker with its check box
//   time field                            label + time picker with its check box
//   memo and BLOB field                   label + multi-line input, 100 high
//   any other field                       label + one-line input, 26 high
class TFrmDynEditor : public QDialog {
    Q_OBJECT
public:
    // Tag of every generated control: marks it for removal and for resizing.
    static constexpr int generatedTag = 999;

    explicit TFrmDynEditor(QWidget *owner = nullptr);
    ~TFrmDynEditor() override;

    // Binds the form to the dataset and rebuilds the controls; the form frees the dataset
    // when `OwnIt` and another one is attached (or the form goes). Raises "Dataset is nil"
    // without a dataset, changing nothing.
    void AttachDataSet(db::Query *ADataSet, bool OwnIt);

    QScrollArea *scrollBox() const { return FScroll; }
    forms::TDBNavigator *navigator() const { return FNavigator; }
    db::DataSource *dataSource() const { return FDS; }
    const QList<DynDatePicker *> &datePickers() const { return FDatePickers; }
    // The generated controls in creation order (top to bottom).
    QList<QWidget *> generatedControls() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Binding { Check, Line, Memo, Picker };
    struct BoundControl {
        QWidget *widget;
        QString fieldName;
        Binding kind;
    };

    void CreateNew();
    void pBorrarControles();
    void pConstruirControles();
    QWidget *fAgregarControl(QWidget *control, int height);
    void pAjustarAnchos();
    int clientWidth() const;
    void pRefrescarControles();
    void pRefrescarPicker(DynDatePicker *picker, db::Query &query);
    // Enters edit mode and hands the named field to write; a failure is shown and the
    // controls show the record again.
    void pEscribirCampo(const QString &fieldName, const std::function<void(db::Field &)> &write);
    void pEscribir(const BoundControl &bound);
    void pEscribirPicker(DynDatePicker *picker);

    QScrollArea *FScroll = nullptr;
    QWidget *m_client = nullptr;   // the scroll box's client area, holding the controls
    forms::TDBNavigator *FNavigator = nullptr;
    db::DataSource *FDS = nullptr;
    bool FOwnsDataSet = false;
    QMargins FMargins{16, 16, 16, 16};
    int FRowGap = 10;
    int FLabelHeight = 18;
    int FEditHeight = 26;
    int FMemoHeight = 100;
    QList<DynDatePicker *> FDatePickers;

    std::vector<BoundControl> m_bound;
    int m_finalTop = 0;            // the running position after the last control
    bool m_writing = false;        // a control is writing its value to the field
};

} // namespace editor
