// A test build of a trainer: the program's own source, linked with ld --wrap=esegui_allenatore
// so that its course runs with the one setting the build names (VARIANTE_MAX_EPOCHE: the epochs
// a run may take; VARIANTE_W2_P_EXT_1: p_ext_1's starting w2) and all the rest as shipped.
#include "runner/allenatore.h"

extern "C" int __real_esegui_allenatore(int argc, char* argv[], const allenatore* a);

extern "C" int __wrap_esegui_allenatore(int argc, char* argv[], const allenatore* a) {
    allenatore variante = *a;
#ifdef VARIANTE_MAX_EPOCHE
    variante.max_epoche = VARIANTE_MAX_EPOCHE;
#endif
#ifdef VARIANTE_W2_P_EXT_1
    variante.iniziali[0].w2 = VARIANTE_W2_P_EXT_1;
#endif
    return __real_esegui_allenatore(argc, argv, &variante);
}
