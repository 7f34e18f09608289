// The window's identity for a desktop: which program it belongs to (WM_CLASS, as the menu entry's
// StartupWMClass names it) and which process draws it (_NET_WM_PID). Nothing else of the window.
#pragma once

// Names Allegro's top-level window after the running program and marks it with this process's
// id and host; called after allegro_init, which creates the window, and before set_gfx_mode
// shows it, so that a window manager reads them when it first sees the window.
void identifica_finestra();
