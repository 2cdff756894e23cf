#pragma once

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace editor {

// The find dialog and, with its replace row shown, the replace dialog of the editor
// windows: modeless, it tells the window what to do through its signals.
class TfBuscarReemplazar : public QDialog {
    Q_OBJECT
public:
    explicit TfBuscarReemplazar(QWidget *parent = nullptr);

    // Shows the dialog in its find or replace form with `texto` to search.
    void pAbrir(bool reemplazar, const QString &texto);

    QString texto() const;
    QString reemplazo() const;
    bool matchCase() const;
    bool wholeWord() const;
    bool haciaArriba() const;
    bool modoReemplazo() const { return m_reemplazar; }

    QLineEdit *edBuscar = nullptr;
    QLineEdit *edReemplazar = nullptr;
    QPushButton *btnBuscar = nullptr;
    QPushButton *btnReemplazar = nullptr;
    QPushButton *btnReemplazarTodo = nullptr;

signals:
    void buscar();
    void reemplazar();
    void reemplazarTodo();

private:
    QFormLayout *m_campos = nullptr;
    QWidget *m_filaReemplazo = nullptr;
    QCheckBox *m_chkPalabra = nullptr;
    QCheckBox *m_chkMayusculas = nullptr;
    QRadioButton *m_rbArriba = nullptr;
    bool m_reemplazar = false;
};

} // namespace editor
