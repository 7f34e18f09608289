// Allegro's own cost of the classifiers' picture: after the floor's start-up, 10,000 filled
// discs of radius 1 at random pixels of the central 200x200 square, green or red, then the
// key wait. No console output.
#include <allegro.h>

#include <cstdlib>

int main() {
    allegro_init();
    install_keyboard();
    set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0);
    int rosso = makecol(255, 0, 0);
    int verde = makecol(0, 255, 0);
    std::srand(1);
    for (int i = 0; i < 10000; i++) {
        int colonna = 300 + std::rand() % 201;
        int riga = 200 + std::rand() % 201;
        circlefill(screen, colonna, riga, 1, i % 2 == 0 ? verde : rosso);
    }
    readkey();
    return 0;
}
