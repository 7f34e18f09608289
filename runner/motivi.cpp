/*
 * Turns an errno into a translated reason that a caller can put in its own message. Reading and
 * writing each try their own wording first, then share one table, and end with the bare number, so
 * an unforeseen errno still gives a reason. The destination variant goes first for files to be
 * written: it settles the cases that depend on the folder or on the kind of target and leaves the
 * rest to the writing one. No state is kept here, and the errno comes in as an argument, so later
 * calls cannot change it.
 */
#include "runner/motivi.h"

#include <sys/stat.h>

#include <cerrno>

#include "process/componi.h"
#include "process/lingua.h"

namespace {

// The reasons that reading and writing share: the path's own faults and the system's limits;
// nullptr for an errno that is not one of them.
const char* motivo_comune(int numero) {
    switch (numero) {
        case EISDIR:
            return traduci("è una cartella, non un file");
        case ENOTDIR:
            return traduci("una parte del percorso non è una cartella");
        case ELOOP:
            return traduci("il percorso gira in tondo fra collegamenti simbolici");
        case ENAMETOOLONG:
            return traduci("il percorso è troppo lungo");
        case EIO:
            return traduci("errore di lettura del disco o del dispositivo");
        // EMFILE is the process's own limit on open files, ENFILE the whole system's.
        case EMFILE:
        case ENFILE:
            return traduci("ci sono troppi file aperti");
        case ENOMEM:
            return traduci("memoria insufficiente");
        case EOVERFLOW:
        case EFBIG:
            return traduci("il file è troppo grande");
        default:
            return nullptr;
    }
}

// Last resort for an errno in neither table: 22, for example, fills the %s as "22".
std::string numero_di_sistema(int numero) {
    return componi(traduci("errore di sistema numero %s"), {std::to_string(numero)});
}

}  // namespace

std::string motivo_lettura(int numero) {
    switch (numero) {
        case ENOENT:
            return traduci("il file non esiste");
        case EACCES:
        case EPERM:
            return traduci("manca il permesso di leggerlo");
        case ENXIO:
        case ENODEV:
            return traduci("dietro il file non c'è un dispositivo che si possa leggere");
        case EBADF:
            return traduci("è chiuso");
        case EAGAIN:
            return traduci("non dà dati senza attesa (è non bloccante)");
        default:
            break;
    }
    const char* comune = motivo_comune(numero);
    // The null test must come first: a std::string cannot be built from nullptr.
    return comune != nullptr ? comune : numero_di_sistema(numero);
}

std::string motivo_scrittura(int numero) {
    switch (numero) {
        case ENOENT:
            // Opening to create makes a missing file, so ENOENT here points to the folder, unlike
            // in motivo_lettura.
            return traduci("la cartella non esiste");
        case EACCES:
        case EPERM:
            return traduci("manca il permesso di scriverlo");
        case EROFS:
            return traduci("il disco è di sola lettura");
        case ENOSPC:
            return traduci("il disco è pieno");
        case EDQUOT:
            return traduci("lo spazio concesso sul disco è finito");
        case ETXTBSY:
            return traduci("il file è un programma in esecuzione");
        case ENXIO:
        case ENODEV:
            return traduci("dietro il file non c'è un dispositivo in cui si possa scrivere");
        case EBADF:
            return traduci("è un file del programma aperto solo in lettura");
        default:
            break;
    }
    const char* comune = motivo_comune(numero);
    return comune != nullptr ? comune : numero_di_sistema(numero);
}

std::string motivo_destinazione(int numero, bool della_cartella, unsigned tipo) {
    if (della_cartella && (numero == EACCES || numero == EPERM)) {
        // In a folder, EACCES is a plain lack of permission, while EPERM is taken as the sticky
        // bit's rule.
        return numero == EACCES ? traduci("manca il permesso di scrivere nella sua cartella")
                                : traduci(
                                      "è il file di un altro utente in una cartella condivisa (con lo sticky "
                                      "bit, come /tmp), dove solo chi lo possiede può sostituirlo");
    }
    if (della_cartella && numero == EOPNOTSUPP) return traduci("la sua cartella non accetta file nuovi");
    // `tipo` is compared whole, so it must hold the file type bits alone: S_IFIFO | 0644 would not
    // match and would get the device's reason below.
    if (numero == ENXIO && tipo == S_IFIFO) return traduci("è una FIFO che nessuno sta leggendo");
    if (numero == ENXIO && tipo == S_IFSOCK)
        return traduci("è un socket, in cui non si scrive come in un file");
    // With `della_cartella` false, EACCES arrives here and is told as the file's own permission.
    return motivo_scrittura(numero);
}
