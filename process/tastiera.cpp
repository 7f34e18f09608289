#include "process/tastiera.h"

#include <allegro.h>

#include <algorithm>

#include "process/identita_finestra.h"
#include "process/processo.h"

namespace {

// The library gives each keypad key a scancode of its own, the same whether NumLock makes it type
// a digit or not: the main keyboard's key it stands for, or the scancode itself for the keys
// that stand for none (5, the operators).
int gemello_principale(int scancode) {
    switch (scancode) {
        case KEY_0_PAD:
            return KEY_INSERT;
        case KEY_1_PAD:
            return KEY_END;
        case KEY_2_PAD:
            return KEY_DOWN;
        case KEY_3_PAD:
            return KEY_PGDN;
        case KEY_4_PAD:
            return KEY_LEFT;
        case KEY_6_PAD:
            return KEY_RIGHT;
        case KEY_7_PAD:
            return KEY_HOME;
        case KEY_8_PAD:
            return KEY_UP;
        case KEY_9_PAD:
            return KEY_PGUP;
        case KEY_DEL_PAD:
            return KEY_DEL;
        case KEY_ENTER_PAD:
            return KEY_ENTER;
        default:
            return scancode;
    }
}

}  // namespace

static_assert(tasti::p == KEY_P && tasti::esc == KEY_ESC && tasti::invio == KEY_ENTER &&
                  tasti::spazio == KEY_SPACE && tasti::inizio == KEY_HOME && tasti::fine == KEY_END &&
                  tasti::pagina_su == KEY_PGUP && tasti::pagina_giu == KEY_PGDN &&
                  tasti::sinistra == KEY_LEFT && tasti::destra == KEY_RIGHT,
              "the scancodes named in tastiera.h are Allegro's");
static_assert(tasti::v == KEY_V && tasti::z == KEY_Z, "the scancodes of V and Z are Allegro's");

int tasto_in_attesa() {
    if (keypressed() == 0) {
        return -1;
    }
    // readkey() packs the scancode above the character; the arrows and pages have no character.
    return gemello_principale(readkey() >> 8);
}

int attendi_tasto_in_arrivo(int ms) {
    // One look every 10 ms: next to no CPU, and the close button gets in.
    while (keypressed() == 0 && ms != 0) {
        termina_se_chiusa();
        int passo = ms < 0 ? 10 : std::min(ms, 10);
        sleep_ms(passo);
        ms = ms < 0 ? ms : ms - passo;
    }
    termina_se_chiusa();
    return ms;
}

void titola_finestra(const std::string& stato) {
    // Allegro names the window after its executable; the state goes after that name.
    scrivi_titolo(nome_del_programma() + " - " + stato);
}
