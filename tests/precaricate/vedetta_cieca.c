/* Preloaded into a program under test: every connection to the X server that the program opens
 * beside the graphics library's own fails, as if the server refused it. Whatever the program
 * watches its window with through such a connection (a DestroyNotify) then never comes, and only
 * what the library's own requests meet can tell that the window is gone. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

Display* XOpenDisplay(const char* nome) {
    Display* (*vera)(const char*) = (Display * (*)(const char*)) dlsym(RTLD_NEXT, "XOpenDisplay");
    Dl_info chi;
    if (dladdr(__builtin_return_address(0), &chi) == 0 || chi.dli_fname == NULL ||
        strstr(chi.dli_fname, "liballeg") == NULL)
        return NULL;
    return vera(nome);
}
