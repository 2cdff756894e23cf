#pragma once

#include "DefinicionColumna.h"

#include "forms/Tadia2.h"

#include <QString>

class Td;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// "Crear / Modifficar Columna": builds one ALTER TABLE statement that adds a column or
// changes one, shows it while it is built, and runs it on "Aceptar". exec() answers
// Accepted when the statement ran; on a server error the dialog stays open.
//
// A change restates the column whole (DefinicionColumna) and alters only what the user
// changed in the dialog: the name, the type and size, the default.
class Tfcrearcolumna : public Tadia2 {
    Q_OBJECT
    // The session the dialog works on; declared first, as the queries below are bound to it.
    Td &m_datos;
    Td &datos() const { return m_datos; }

public:
    explicit Tfcrearcolumna(Td &datos, QWidget *parent = nullptr);

    // Prepares the dialog for a new column of `tabla`.
    void pPrepararAlta(const QString &tabla);
    // Prepares it for changing `actual`, a column of `tabla`: the type list shows the
    // server's type under the list's name, the size box its size, members and sign words,
    // the default box its default as typed. What the column record lacks (its own CHECK,
    // the table's collation, a binary default's bytes) is read from the server unless
    // `actual` already has it. A column the server lets nothing change (ROW START, ROW END)
    // raises db::DbError with the reason.
    void pPrepararCambio(const QString &tabla, const schema::DefinicionColumna &actual);

    // The statement last built from the controls, as `msql` shows it.
    const QString &sentenciaMostrada() const { return sql; }

    // Rebuilds `sql` from the controls and shows it in `msql` (once the dialog was shown).
    void pConstruir();
    // The statement the controls stand for now.
    QString fSentencia();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool bCrear = true;
    bool bIniciado = false;
    QString snamecol;
    QString sql;

    QLineEdit *editNombreTabla = nullptr;
    QLineEdit *editNombreColumna = nullptr;
    QListWidget *listaTipos = nullptr;
    QLineEdit *editSize = nullptr;
    QComboBox *editDefault = nullptr;
    QCheckBox *chincre = nullptr;
    QPlainTextEdit *msql = nullptr;

    void pCrearControles();
    void pSeleccionarTipo(const QString &nombreTipo);
    QString fTipoSeleccionado() const;

    schema::DefinicionColumna m_actual;   // the column being changed, as the server has it
    QString m_defectoInicial;             // the default box as the change began
    bool m_construyendo = false;
};
