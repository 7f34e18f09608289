// The keys of the window read one at a time without waiting, the sleep until one comes, and the
// window's title, for a replay that the keyboard drives.
#pragma once

#include <string>

// The scancodes of the keys the stepped replay answers to, with Allegro's own values (checked
// against them where the library is included), so the layers above need not include it.
namespace tasti {
constexpr int p = 16, esc = 59, invio = 67, spazio = 75, inizio = 78, fine = 79, pagina_su = 80,
              pagina_giu = 81, sinistra = 82, destra = 83;
// V: the next view of the run; Z: the hidden plane fitted to the samples' images, or not.
constexpr int v = 22, z = 26;
}  // namespace tasti

// Takes the next key press out of the window's keyboard buffer and returns its scancode, or -1
// when none is waiting; never waits. A key of the keypad that stands for one of the main keyboard
// (its arrows, Page Up and Down, Home, End, Insert, Delete, Enter) comes as that key, whatever
// NumLock says.
int tasto_in_attesa();

// Sleeps until a key press is waiting in the buffer (left there for tasto_in_attesa), looking
// every 10 ms (the final wait, attendi_tasto, is this and one readkey), for at most `ms` milliseconds
// (without end when negative); returns the milliseconds of `ms` still left, 0 when they all passed with no
// key. The window's close button ends the program meanwhile.
int attendi_tasto_in_arrivo(int ms);

// Sets the window's title to the program's own name (the title the window starts with), then
// " - " and `stato`.
void titola_finestra(const std::string& stato);
