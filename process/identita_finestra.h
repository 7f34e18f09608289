// The window's identity for a desktop: which program it belongs to (WM_CLASS, as the menu entry's
// StartupWMClass names it), which process draws it (_NET_WM_PID) and the names it shows (the
// title, for the window's frame, a taskbar and its icon). Nothing else of the window.
#pragma once

#include <string>

// Names Allegro's top-level window after the running program and marks it with this process's
// id and host; called after allegro_init, which creates the window, and before set_gfx_mode
// shows it, so that a window manager reads them when it first sees the window.
void identifica_finestra();

// The program's own name, the one its window's title starts with: its executable file's, however
// it was started (through a link of another name, or with another argv[0]).
std::string nome_del_programma();

// Sets the window's title: WM_NAME, through the library, which keeps it for itself (in ASCII),
// and beside it the same text as _NET_WM_NAME (UTF-8, whole), which taskbars read first, and as
// WM_ICON_NAME, the name under the window's icon.
void scrivi_titolo(const std::string& titolo);
