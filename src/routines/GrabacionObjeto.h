#pragma once

#include "AjustesObjeto.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace routines {

// How a DROP ... IF EXISTS plus CREATE text of a procedure, function, trigger or event is
// sent so that what the user did not touch stays as it was. The text the user sees keeps
// its DROP line; what runs is, where the server allows it, the same text as one CREATE OR
// REPLACE (the DROP left out, its lines kept blank so an error names the user's line): the
// object's grants stay, and a rejected text leaves the old object in place. Otherwise the
// DROP runs, and the grants are given again after the CREATE. A trigger of the loaded
// object keeps its DEFINER (unless the text names one) and its place among its siblings.
struct PlanGrabacion {
    QString texto;                            // what the script runner runs
    std::optional<AjustesObjeto> ajustes;     // the settings it runs under; none: the session's
    std::optional<AjustesObjeto> respaldo;    // the object the DROP names, as the server has it
    QString restauracion;                     // the statement that brings `respaldo` back
    QStringList permisos;                     // grants to give again after a DROP and CREATE
};

// Where the CREATE of a text comes from.
enum class OrigenCreate {
    Usuario,   // written (or kept) by the user: a FOLLOWS / PRECEDES it holds stays
    Servidor,  // the server's own statement: its place among siblings is stated anew
};

// Builds the plan on `c`, inside a job. `cargado` is the object the window loaded (its
// settings apply when the text creates that same object).
PlanGrabacion fPlanGrabacion(db::Connection &c, const QString &texto, const std::optional<AjustesObjeto> &cargado,
                             OrigenCreate origen);

// The text that re-runs the loaded object unchanged: its DROP and the server's CREATE.
QString fTextoDelServidor(const AjustesObjeto &cargado);

// Runs the plan on `cx` from the GUI thread: `correr` runs plan.texto (through the window's
// script runner) under the plan's settings and says whether it succeeded; then the grants
// are given again, or, after a failure that left the object dropped, the old object is
// created again under its own settings. Returns what the log adds after the server's
// error (empty after a success).
QString fEjecutarPlan(db::Connection &cx, const PlanGrabacion &plan, const std::function<bool()> &correr,
                      bool &exito);

// The lines of a text, each with the line break that ends it (CR LF, CR or LF; the last
// line has none).
QStringList fLineasConSalto(const QString &texto);

// `texto` with the lines of its unchanged head and tail (compared with `mostradas`, the
// lines shown when it was loaded) put back as the lines of `originales` they stand for,
// line breaks included; the lines between, which the user changed, stay as typed. The
// editor shows a routine with its keywords rewritten: lines the user did not touch reach
// the server as the server had them. `mostradas` and `originales` are of one size.
QString fConLineasOriginales(const QString &texto, const QStringList &mostradas, const QStringList &originales);

} // namespace routines
