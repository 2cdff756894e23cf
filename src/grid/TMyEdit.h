#pragma once

#include <QLineEdit>

namespace grid {

class TcustomDBGrid7;

// A filter box of the grid's filter bar (or, read-only, a box of its totals row): it knows
// the field of its column and the grid, and filters as the user types.
class TMyEdit : public QLineEdit {
    Q_OBJECT
public:
    TMyEdit(TcustomDBGrid7 *grid, QWidget *parent);

    const QString &FieldName() const { return FFieldName; }
    void setFieldName(const QString &name) { FFieldName = name; }
    const QString &FieldClassName() const { return FFieldClassName; }
    void setFieldClassName(const QString &name) { FFieldClassName = name; }
    TcustomDBGrid7 *Grid() const { return FGrid; }
    void setGrid(TcustomDBGrid7 *grid) { FGrid = grid; }
    bool Ultimo() const { return FUltimo; }
    void setUltimo(bool ultimo) { FUltimo = ultimo; }
    bool KeyTab() const { return FKeyTab; }
    int Tag() const { return FTag; }
    void setTag(int tag) { FTag = tag; }

    // A text the filter cannot use turns the box red, with the reason as its tooltip; an
    // empty message gives the box its colour back.
    static const QColor ColorError;
    void pMarcarError(const QString &mensaje);
    const QString &error() const { return FError; }

protected:
    bool event(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void pKeyUp(int key);
    void pEnter();
    void pExit();

    QString FFieldName;
    QString FFieldClassName;
    TcustomDBGrid7 *FGrid;
    bool FUltimo = false;
    bool FKeyTab = false;
    int FTag = 0;
    QString FError;
};

} // namespace grid
