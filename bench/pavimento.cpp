// The floor of every program: Allegro started as they start it, then the key wait.
// With the argument "esci" it returns instead of waiting, as an exhausted trainer does.
#include <allegro.h>

#include <cstring>

int main(int argc, char** argv) {
    allegro_init();
    install_keyboard();
    set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0);
    if (argc > 1 && std::strcmp(argv[1], "esci") == 0) {
        return 0;
    }
    readkey();
    return 0;
}
