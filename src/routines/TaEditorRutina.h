#pragma once

#include "editor/TaMdiEdicion.h"

#include "forms/CatalogoObjetos.h"

#include <QString>
#include <QStringList>

#include <optional>

class QAction;

namespace routines {

// What an object editor edits.
enum class TipoRutina { Procedimiento, Funcion, Trigger, Evento };

// The base of the procedure, function, trigger and event editors: the re-runnable DDL text
// of one server object, loaded with init(name) (an empty name gives the new-object
// template) and saved with F9 by running the whole text, unchanged, as one script.
//
// A save never loses the object: before it runs, the server's current definition of the
// object the text drops is kept; when the CREATE is rejected after the DROP ran, that
// definition is created again and the log says so beside the server's error.
class TaEditorRutina : public editor::TaMdiEdicion {
    Q_OBJECT
public:
    ~TaEditorRutina() override;

    // The name the editor was opened with, trimmed.
    QString FADatos;

    void init(const QString &ADatos) override;
    // F9: the save.
    void pGrabar();

    TipoRutina tipo() const { return m_tipo; }

    // The connected user as `user`@`host`, and its user name alone.
    static QString fUsuarioActual();
    static QString fNombreUsuarioActual();

protected:
    TaEditorRutina(TipoRutina tipo, QWidget *parent);

    // The save action on the toolbar (F9), after the find-and-replace button.
    QAction *fAccionGrabar(const QString &name, const QString &caption, const QString &hint);
    // The two revert actions of the procedure and function editors, after a separator.
    void pCrearReversiones(const QString &nombreInicial, const QString &captionInicial, const QString &hintInicial,
                           const QString &hintActual);

    // Loads an existing object's text (the name is trimmed and not empty).
    virtual void pCargar(const QString &nombre) = 0;
    // The new-object template, ready to show.
    virtual QString fPlantilla() const = 0;
    // The editor's own last steps of a save (caption, tab, file).
    virtual void pTrasGrabar();

    QString fTextoAEjecutar() const override;

    // Replaces the editor's text by `lineas`; the text counts as saved.
    void pPonerLineas(const QStringList &lineas);
    // Fills both snapshots with the editor's text.
    void pTomarInstantaneas();

public:
    // One value of a one-row statement, read off the GUI thread behind the wait form.
    static QString fValor(const QString &sql, const QString &columna);
    // The column of SHOW CREATE <kind> (PROCEDURE, FUNCTION, TRIGGER, EVENT) that holds the
    // CREATE statement.
    static QString fColumnaCreate(const QString &tipo);

protected:

    QStringList lvsProcAnterior;
    QStringList lvsProcActual;

private:
    struct Respaldo {
        QString tipo;      // PROCEDURE, FUNCTION, TRIGGER or EVENT
        QString nombre;    // as the DROP writes it
        QString create;    // the server's CREATE statement before the save
    };
    std::optional<Respaldo> fRespaldoDelDrop(const QString &texto) const;
    bool fExisteObjeto(const Respaldo &r) const;
    void pRestaurar(const Respaldo &r);
    void pNotificarCambio();

    TipoRutina m_tipo;
};

// The catalogue's kind for an editor's kind.
TipoObjeto fTipoObjeto(TipoRutina tipo);

} // namespace routines
