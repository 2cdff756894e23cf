#pragma once

#include "AjustesObjeto.h"

#include "editor/TaMdiEdicion.h"

#include "forms/CatalogoObjetos.h"

#include <QString>
#include <QStringList>

#include <optional>

class QAction;

namespace routines {

// The base of the procedure, function, trigger and event editors: the re-runnable DDL text
// of one server object, loaded with init(name) (an empty name gives the new-object
// template) and saved with F9 by running the whole text, unchanged, as one script.
//
// A save changes only what the user changed: it runs under the settings the object was
// loaded with (SQL mode, character set, collation, definer), keeps its grants and a
// trigger's place, and an unchanged text re-creates the object exactly as the server has
// it (GrabacionObjeto). A save never loses the object: when the CREATE is rejected after
// its DROP ran, the server's definition kept before the save is created again and the
// log says so beside the server's error.
class TaEditorRutina : public editor::TaMdiEdicion {
    Q_OBJECT
public:
    ~TaEditorRutina() override;

    // The name the editor was opened with, trimmed.
    QString FADatos;

    void init(const QString &ADatos) override;
    // F9: the save.
    void pGrabar();
    // "RECARGAR": the object as the server has it now, or the template again for a new
    // one; unsaved edits are discarded only after the user agrees.
    void pRecargar();

    TipoObjeto tipo() const { return m_tipo; }

    // The connected user as `user`@`host`, and its user name alone.
    QString fUsuarioActual() const;
    QString fNombreUsuarioActual() const;

protected:
    TaEditorRutina(Td &datos, TipoObjeto tipo, QWidget *parent);

    // The save action on the toolbar (F9), after the find-and-replace button.
    QAction *fAccionGrabar(const QString &name, const QString &caption, const QString &hint);
    // The two revert actions of the procedure and function editors, after a separator.
    void pCrearReversiones(const QString &nombreInicial, const QString &captionInicial, const QString &hintInicial,
                           const QString &hintActual);

    // Loads an existing object's text (the name is trimmed and not empty).
    virtual void pCargar(const QString &nombre) = 0;
    // The editor's own last steps of a save (caption, tab, file).
    virtual void pTrasGrabar();

    QString fTextoAEjecutar() const override;

    // Replaces the editor's text by `lineas`; the text counts as saved.
    void pPonerLineas(const QStringList &lineas);
    // Fills both snapshots with the editor's text.
    void pTomarInstantaneas();
    // Keeps what the server says of `nombre` (the editor's kind) and the text now shown as
    // its unchanged form.
    void pRecordarObjeto(const QString &nombre);
    // Pairs the editor's lines with those of `origen`, the text they stand for.
    void pRecordarLineas(const QString &origen);
    // After a load: a routine's lines stand for the server's CREATE line by line.
    void pRecordarLineasCargadas();

public:
    // One value of a one-row statement, read off the GUI thread behind the wait form.
    QString fValor(const QString &sql, const QString &columna) const;
    // The column of SHOW CREATE <kind> (PROCEDURE, FUNCTION, TRIGGER, EVENT) that holds the
    // CREATE statement.
    static QString fColumnaCreate(const QString &tipo);

protected:

    QStringList lvsProcAnterior;
    QStringList lvsProcActual;

private:
    void pNotificarCambio();
    // The new-object template of the editor's kind, ready to show.
    QString fPlantilla() const;

    TipoObjeto m_tipo;
    // The object as loaded (or last saved), and the editor's text that stands for it.
    std::optional<AjustesObjeto> m_cargado;
    QString m_textoCargado;
    // The editor's lines as last loaded or saved, and the lines of the text they stand for
    // (the server's CREATE, or what the last save sent), one for one; empty when the
    // editor's lines do not stand for another text line by line.
    QStringList m_mostradas;
    QStringList m_originales;
    // What the script runner runs during a save: the plan's text.
    QString m_textoAEjecutar;
};

// The SQL word of an editor's kind: PROCEDURE, FUNCTION, TRIGGER or EVENT.
QString fPalabraTipo(TipoObjeto tipo);

} // namespace routines
