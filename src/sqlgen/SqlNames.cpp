#include "SqlNames.h"

namespace sqlgen {

bool fEsIdentificadorSimple(const QString &nombre)
{
    bool soloDigitos = true;
    for (const QChar c : nombre) {
        const bool digito = c >= u'0' && c <= u'9';
        // Letters beyond ASCII are fine unquoted; other symbols, blanks and the halves of
        // characters outside the basic plane are not.
        if (!digito && c != u'_' && c != u'$' && !c.isLetter())
            return false;
        soloDigitos = soloDigitos && digito;
    }
    return !nombre.isEmpty() && !soloDigitos;
}

QString fNombreSQL(const QString &nombre)
{
    if (fEsIdentificadorSimple(nombre))
        return nombre;
    QString escrito = nombre;
    escrito.replace(u'`', QStringLiteral("``"));
    return u'`' + escrito + u'`';
}

} // namespace sqlgen
