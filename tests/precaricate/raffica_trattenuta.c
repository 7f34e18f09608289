/* Preloaded into a program under test: its main thread's first look at the keyboard
 * (keypressed, readkey or ureadkey) waits until the graphics library's thread has read a press
 * of the key named by $PERCETTRONI_ULTIMO_TASTO (an X keysym name, "space") and has then gone
 * round to its next batch of X events. A burst of keys that ends with that one is so wholly in
 * the library's key buffer before the program looks at any of them, as when the keys come faster
 * than it looks. After that first look, or a minute without the key, every call goes straight
 * through. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static KeySym ultimo = NoSymbol;
/* The connection the key came on, once read; then 1 once that connection's next batch begins. */
static Display* volatile letto_su = NULL;
static volatile int giro_dopo = 0;
static int passato = 0;

__attribute__((constructor)) static void prepara(void) {
    const char* nome = getenv("PERCETTRONI_ULTIMO_TASTO");
    if (nome != NULL) ultimo = XStringToKeysym(nome);
}

/* Notes a press of the awaited key. */
static void guarda(XKeyEvent* e) {
    if (ultimo != NoSymbol && e != NULL && e->type == KeyPress && XLookupKeysym(e, 0) == ultimo)
        letto_su = e->display;
}

int XLookupString(XKeyEvent* e, char* testo, int n, KeySym* simbolo, XComposeStatus* stato) {
    int (*vera)(XKeyEvent*, char*, int, KeySym*, XComposeStatus*) =
        (int (*)(XKeyEvent*, char*, int, KeySym*, XComposeStatus*))dlsym(RTLD_NEXT, "XLookupString");
    int esito = vera(e, testo, n, simbolo, stato);
    guarda(e);
    return esito;
}

int Xutf8LookupString(XIC ic, XKeyPressedEvent* e, char* testo, int n, KeySym* simbolo, Status* stato) {
    int (*vera)(XIC, XKeyPressedEvent*, char*, int, KeySym*, Status*) =
        (int (*)(XIC, XKeyPressedEvent*, char*, int, KeySym*, Status*))dlsym(RTLD_NEXT, "Xutf8LookupString");
    int esito = vera(ic, e, testo, n, simbolo, stato);
    guarda(e);
    return esito;
}

/* The library's thread asks this at the start of each batch: the one before is all handled. */
int XEventsQueued(Display* d, int modo) {
    int (*vera)(Display*, int) = (int (*)(Display*, int))dlsym(RTLD_NEXT, "XEventsQueued");
    if (letto_su != NULL && d == letto_su) giro_dopo = 1;
    return vera(d, modo);
}

/* The first look of the main thread waits for the whole burst. */
static void attendi_raffica(void) {
    if (passato || ultimo == NoSymbol || syscall(SYS_gettid) != getpid()) return;
    passato = 1;
    struct timespec poco = {0, 1000000};
    for (int i = 0; i < 60000 && !giro_dopo; i++) clock_nanosleep(CLOCK_MONOTONIC, 0, &poco, NULL);
}

int keypressed(void) {
    int (*vera)(void) = (int (*)(void))dlsym(RTLD_NEXT, "keypressed");
    attendi_raffica();
    return vera();
}

int readkey(void) {
    int (*vera)(void) = (int (*)(void))dlsym(RTLD_NEXT, "readkey");
    attendi_raffica();
    return vera();
}

int ureadkey(int* codice) {
    int (*vera)(int*) = (int (*)(int*))dlsym(RTLD_NEXT, "ureadkey");
    attendi_raffica();
    return vera(codice);
}
