#pragma once

#include "TaEditorRutina.h"

class Td;

class QAction;
class QLabel;

namespace routines {

// The stored procedure editor: the procedure's DROP and CREATE text, saved with F9
// ("Grabar"), reverted to the text first loaded or last saved, reloaded from the server.
class TfST : public TaEditorRutina {
    Q_OBJECT
public:
    explicit TfST(Td &datos, QWidget *parent = nullptr);

    QAction *acGrabarST = nullptr;
    QLabel *lblImportante = nullptr;

protected:
    void pCargar(const QString &nombre) override;
};

} // namespace routines
