#include "process/identita_finestra.h"

// clang-format off: xalleg.h requires allegro.h first.
#include <allegro.h>
#include <xalleg.h>
// clang-format on
#include <X11/Xatom.h>
#include <errno.h>  // program_invocation_short_name, glibc's
#include <unistd.h>

namespace {

// Both halves of WM_CLASS carry the program's name: the menu entry, a taskbar and the icon then
// agree on one name, and the four programs are never grouped as one. Allegro's own
// xwin_set_window_name would name only the drawing window inside, which no window manager reads.
void nomina(Display* display, Window finestra) {
    XClassHint classe;
    classe.res_name = program_invocation_short_name;
    classe.res_class = program_invocation_short_name;
    XSetClassHint(display, finestra, &classe);
}

// _NET_WM_PID means something only beside the host it belongs to (WM_CLIENT_MACHINE).
void segna_processo(Display* display, Window finestra) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* nomi[] = {host};
        XTextProperty testo;
        if (XStringListToTextProperty(nomi, 1, &testo) != 0) {
            XSetWMClientMachine(display, finestra, &testo);
            XFree(testo.value);
        }
    }
    long pid = getpid();
    Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, finestra, net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
}

}  // namespace

// Allegro's XLOCK and XUNLOCK count their nesting with ++ and -- on a volatile int, which C++20
// deprecates (clang warns); the library's own macros are still the right lock to take.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-volatile"
#endif
void identifica_finestra() {
    XLOCK();
    if (_xwin.display != nullptr && _xwin.wm_window != None) {
        nomina(_xwin.display, _xwin.wm_window);
        segna_processo(_xwin.display, _xwin.wm_window);
        XFlush(_xwin.display);
    }
    XUNLOCK();
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
