#include "process/identita_finestra.h"

// clang-format off: xalleg.h requires allegro.h first.
#include <allegro.h>
#include <xalleg.h>
// clang-format on
#include <X11/Xatom.h>
#include <unistd.h>

namespace {

// Both halves of WM_CLASS carry the program's name: the menu entry, a taskbar and the icon then
// agree on one name, and the four programs are never grouped as one. Allegro's own
// xwin_set_window_name would name only the drawing window inside, which no window manager reads.
void nomina(Display* display, Window finestra) {
    std::string nome = nome_del_programma();
    XClassHint classe;
    classe.res_name = nome.data();
    classe.res_class = nome.data();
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

// The title's companions: the text whole in UTF-8, and the icon's name as WM_NAME has it.
void affianca_titolo(Display* display, Window finestra, const std::string& titolo) {
    Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, finestra, net_wm_name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(titolo.data()), static_cast<int>(titolo.size()));
    XSetIconName(display, finestra, _xwin.window_title);
}

}  // namespace

std::string nome_del_programma() {
    // The library reads the executable's path from /proc, the link resolved, and names the
    // window after its last part when it starts.
    char eseguibile[1024];
    get_executable_name(eseguibile, sizeof eseguibile);
    return get_filename(eseguibile);
}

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
        // The library titled the window with the program's name alone: its companions too.
        scrivi_titolo(nome_del_programma());
    }
    XUNLOCK();
}

void scrivi_titolo(const std::string& titolo) {
    // One hold of the library's lock (it nests) for the three, so they go to the X server
    // together.
    XLOCK();
    set_window_title(titolo.c_str());
    if (_xwin.display != nullptr && _xwin.wm_window != None) {
        affianca_titolo(_xwin.display, _xwin.wm_window, titolo);
        XFlush(_xwin.display);
    }
    XUNLOCK();
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
