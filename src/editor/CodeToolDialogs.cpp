/*
 * Builds once, on first use, the platform dialog set: the dialogs module's message, type picker
 * and input box.
 */
#include "CodeToolDialogs.h"

#include "dialogs/FrmLista.h"
#include "dialogs/InputHelper.h"
#include "dialogs/SystemMessage.h"

namespace editor {

const CodeToolDialogs &CodeToolDialogs::platform()
{
    static const CodeToolDialogs platformDialogs{&dialogs::showMessage, &dialogs::fElegirTipoDato,
                                                 &dialogs::inputBox};
    return platformDialogs;
}

} // namespace editor
