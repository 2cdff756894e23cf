#pragma once

#include "dialogs/ModalForm.h"

#include <QStringList>

class QListWidget;
class QPushButton;

namespace grid {

// The list chooser: the caller fills lvsCaption and lvoIdems and calls init(); the form
// ends with mrOk on the OK button and mrCancel on the Cancel button or when closed.
class TListForm1 : public dialogs::ModalForm {
    Q_OBJECT
public:
    explicit TListForm1(QWidget *parent = nullptr);

    void init();

    QString lvsCaption;
    QStringList lvoIdems;

    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

} // namespace grid
