#include "TaMdiEdicion.h"

#include "CompletionTemplates.h"
#include "ScintillaText.h"
#include "SqlEditor.h"
#include "VariableTools.h"

#include "dialogs/TextPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

namespace editor {

namespace {

constexpr int listaPlantillas = 1;   // the id of the completion list among user lists

} // namespace

// ---- text dropped from the main window's lists

void TaMdiEdicion::pSoltarPortapapeles()
{
    QClipboard *clipboard = QApplication::clipboard();
    QString texto = clipboard->text();
    if (texto.isEmpty())
        return;
    static const QRegularExpression fromTabla(
        QStringLiteral("FROM\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = fromTabla.match(texto);
    if (match.hasMatch()) {
        const QString tabla = match.captured(1);
        QString alias = tabla;
        if (!dialogs::fPedirTexto(QStringLiteral("ALIAS"), QStringLiteral("Ingrese un Alias para su tabla"), alias))
            return;
        // An empty answer leaves the text as it came.
        if (!alias.isEmpty()) {
            texto.replace(tabla + QLatin1Char('.'), alias + QLatin1Char('.'));
            texto.replace(QStringLiteral("FROM ") + tabla, QStringLiteral("FROM ") + tabla + QLatin1Char(' ') + alias);
        }
    }
    m1->replaceSelectedText(texto);
    m1->setFocus();
    clipboard->clear();
}

// ---- completion list of statement templates

void TaMdiEdicion::pMostrarPlantillas()
{
    if (m1->isListActive() || m1->isReadOnly())
        return;
    QStringList items;
    const QList<PlantillaSql> &plantillas = plantillasSql();
    items.reserve(plantillas.size());
    for (const PlantillaSql &p : plantillas)
        items << p.mostrado;
    m_inicioPlantilla = scintilla::caretPosition(m1);
    m1->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, QsciScintillaBase::SC_ORDER_CUSTOM);
    m1->showUserList(listaPlantillas, items);
}

void TaMdiEdicion::pInsertarPlantilla(const QString &item)
{
    const QList<PlantillaSql> &plantillas = plantillasSql();
    for (const PlantillaSql &p : plantillas) {
        if (p.mostrado != item)
            continue;
        // The templates are written with CR LF; the text keeps the editor's own line break.
        QString texto = p.insertado;
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto.replace(QLatin1Char('\n'), eolText(m1));
        const qsizetype caret = scintilla::caretPosition(m1);
        const qsizetype start = (m_inicioPlantilla >= 0 && m_inicioPlantilla <= caret) ? m_inicioPlantilla : caret;
        m1->beginUndoAction();
        const qsizetype written = scintilla::replaceRange(m1, start, caret - start, texto);
        m1->endUndoAction();
        scintilla::selectRange(m1, start + written, start + written);
        break;
    }
    m_inicioPlantilla = -1;
}

void TaMdiEdicion::pCaracterEscrito(int character)
{
    if (character == '#' || character == '3' || character == '2')
        m_timerPlantillas->start();
}

} // namespace editor
