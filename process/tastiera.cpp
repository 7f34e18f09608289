#include "process/tastiera.h"

#include <allegro.h>

#include <algorithm>

#include "process/processo.h"

static_assert(tasti::p == KEY_P && tasti::esc == KEY_ESC && tasti::invio == KEY_ENTER &&
                  tasti::spazio == KEY_SPACE && tasti::inizio == KEY_HOME && tasti::fine == KEY_END &&
                  tasti::pagina_su == KEY_PGUP && tasti::pagina_giu == KEY_PGDN &&
                  tasti::sinistra == KEY_LEFT && tasti::destra == KEY_RIGHT &&
                  tasti::invio_tastierino == KEY_ENTER_PAD,
              "the scancodes named in tastiera.h are Allegro's");
static_assert(tasti::v == KEY_V, "the scancode of V is Allegro's");

int tasto_in_attesa() {
    if (keypressed() == 0) {
        return -1;
    }
    // readkey() packs the scancode above the character; the arrows and pages have no character.
    return readkey() >> 8;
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
    char eseguibile[1024];
    get_executable_name(eseguibile, sizeof eseguibile);
    std::string titolo = get_filename(eseguibile);
    titolo += " - ";
    titolo += stato;
    set_window_title(titolo.c_str());
}
