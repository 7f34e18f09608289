// Allegro's own cost of the classifiers' picture: after the floor's start-up, 10,000 filled
// discs of radius 1 at random pixels of the central 200x200 square, green or red, then the
// key wait. With the argument "righe" each disc follows its console line, as in the programs.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool righe = argc > 1 && std::strcmp(argv[1], "righe") == 0;
    allegro_init();
    install_keyboard();
    set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0);
    int rosso = makecol(255, 0, 0);
    int verde = makecol(0, 255, 0);
    std::srand(1);
    for (int i = 0; i < 10000; i++) {
        int colonna = 300 + std::rand() % 201;
        int riga = 200 + std::rand() % 201;
        if (righe) {
            std::printf("Inputs: %f:%f -> previsione: %d\n", (colonna - 400) * 0.01, (300 - riga) * 0.01,
                        i % 2);
        }
        circlefill(screen, colonna, riga, 1, i % 2 == 0 ? verde : rosso);
    }
    std::fflush(stdout);
    readkey();
    return 0;
}
