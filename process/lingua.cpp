#include "process/lingua.h"

#include <libintl.h>

namespace {

// The programs' one message catalogue.
constexpr const char* DOMINIO = "percettroni";

}  // namespace

const char* traduci(const char* testo) { return dgettext(DOMINIO, testo); }

const char* traduci_plurale(const char* singolare, const char* plurale, unsigned long n) {
    return dngettext(DOMINIO, singolare, plurale, n);
}
