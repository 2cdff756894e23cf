/*
 * Exposes the base grid's settings as Qt properties, so a form or the meta-object system can read
 * and write them by name. Each property goes through the base class's own getter and setter, and
 * the class adds no state or behaviour of its own.
 */
#pragma once

#include "TcustomDBGrid7.h"

namespace grid {

// The grid the windows place: it adds nothing but the properties a form sets.
class tDBGrid7 : public TcustomDBGrid7 {
    Q_OBJECT
    Q_PROPERTY(TFormato Formato READ Formato WRITE setFormato)
    Q_PROPERTY(QString SumFields READ SumFields WRITE setSumFields)
    Q_PROPERTY(bool ShowFooter READ ShowFooter WRITE setShowFooter)
    Q_PROPERTY(bool ShowFilter READ ShowFilter WRITE setShowFilter)
    Q_PROPERTY(QString NombreUnicoArchivo READ NombreUnicoArchivo WRITE setNombreUnicoArchivo)
    Q_PROPERTY(QString Titulo READ Titulo WRITE setTitulo)
    Q_PROPERTY(bool ShowTotalIdem READ ShowTotalIdem WRITE setShowTotalIdem)
    Q_PROPERTY(bool GuardaColumnasAutomatico READ GuardaColumnasAutomatico WRITE setGuardaColumnasAutomatico)
    Q_PROPERTY(TPostOnKey PostOnKey READ PostOnKey WRITE setPostOnKey)
    Q_PROPERTY(TDBGridOptions Options READ Options WRITE setOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
public:
    // All construction happens in the base grid; the parent owns the widget as usual for a
    // QWidget.
    explicit tDBGrid7(QWidget *parent = nullptr);
};

} // namespace grid
