#include "EditorSearch.h"

#include "SystemMessage.h"

#include <Qsci/qsciscintilla.h>

namespace dialogs {

namespace {

// Upper case one UTF-16 unit at a time, so that positions in the result are positions in
// the original (a full upper-casing can lengthen a text: "ß" becomes "SS").
QString fMayusculasMismaLongitud(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado)
        c = c.toUpper();
    return resultado;
}

} // namespace

void pBuscarSiguiente(QsciScintilla *editor, const QString &texto)
{
    if (!editor)
        return;
    // The editor counts in bytes of its document's encoding; the search runs on characters.
    const bool utf8 = editor->isUtf8();
    auto aTexto = [utf8](const QByteArray &bytes) {
        return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
    auto aBytes = [utf8](const QString &s) { return utf8 ? s.toUtf8() : s.toLatin1(); };

    const long longitud = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray documento(int(longitud) + 1, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(longitud + 1),
                          static_cast<void *>(documento.data()));
    documento.truncate(int(longitud));
    const long finSeleccion = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);

    const QString contenido = aTexto(documento);
    const qsizetype desde = aTexto(documento.left(int(finSeleccion))).size();
    const qsizetype encontrado = texto.isEmpty()
        ? -1
        : fMayusculasMismaLongitud(contenido).indexOf(fMayusculasMismaLongitud(texto), desde);
    if (encontrado < 0) {
        showMessage(QStringLiteral("No hay más coincidencias."));
        return;
    }
    const long inicio = long(aBytes(contenido.left(encontrado)).size());
    const long fin = inicio + long(aBytes(contenido.mid(encontrado, texto.size())).size());
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(inicio), fin);
    editor->setFocus();
}

} // namespace dialogs
