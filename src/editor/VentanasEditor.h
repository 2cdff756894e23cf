#pragma once

namespace editor {

// Registers the editor windows' commands ("Query (Shift+F3)", "Script (Shift+F4)") and the
// kinds recovered texts reopen as (query and script windows). Start-up calls it once,
// before the main window is made; calling it again changes nothing.
void pRegistrarVentanasEditor();

} // namespace editor
