#pragma once

#include <QFrame>

class QAction;
class QBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// One group of a ribbon page: its buttons side by side and its caption underneath. Large
// buttons show a 32-pixel image over the caption; small ones a 16-pixel image beside it,
// three to a column.
class TRibbonGrupo : public QFrame {
    Q_OBJECT
public:
    explicit TRibbonGrupo(const QString &caption, QWidget *parent = nullptr);

    QString caption() const;

    QToolButton *addLarge(QAction *action);
    QToolButton *addSmall(QAction *action);

private:
    QToolButton *nuevoBoton(QAction *action);

    QBoxLayout *FBotones = nullptr;
    QVBoxLayout *FColumnaPequenos = nullptr;   // the column small buttons are added to
    QLabel *FCaption = nullptr;
};
