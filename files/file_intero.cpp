#include "files/file_intero.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <string_view>
#include <cstdlib>
#include <vector>

namespace {

// The folder that holds `percorso`: what comes before its last slash, "." for a bare name.
std::string cartella_di(const std::string& percorso) {
    std::size_t barra = percorso.rfind('/');
    if (barra == std::string::npos) return ".";
    if (barra == 0) return "/";
    return percorso.substr(0, barra);
}

std::string base_di(const std::string& percorso) { return percorso.substr(percorso.rfind('/') + 1); }

// Follows one symbolic link: `percorso` becomes the name it holds, a relative one read from the
// link's folder. 0, or the errno.
int segui_un_collegamento(std::string* percorso);

// Follows the chain of symbolic links that starts at `percorso` to the name at its end (the path
// itself when it is no link), which may name no file yet. 0, or the errno (ELOOP after as many
// links as the system follows).
int segui_un_collegamento(std::string* percorso) {
    std::vector<char> meta(static_cast<std::size_t>(PATH_MAX));
    ssize_t n = readlink(percorso->c_str(), meta.data(), meta.size());
    if (n < 0) return errno;
    std::string dove(meta.data(), static_cast<std::size_t>(n));
    *percorso = dove.starts_with('/') ? dove : cartella_di(*percorso) + "/" + dove;
    return 0;
}

int segui_collegamenti(std::string* percorso) {
    for (int salti = 0; salti < 40; salti++) {
        struct stat st;
        if (lstat(percorso->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        int e = segui_un_collegamento(percorso);
        if (e != 0) return e;
    }
    return ELOOP;
}

// The program's own descriptor that a link of the chain at `percorso` stands for (/dev/stdout,
// /proc/self/fd/1, /dev/fd/3: the links of the process's open files), or -1 for none. Opened
// again by its name, such a file would be written from its start, over what the program wrote
// into it (the trace of `> out.txt`), or replaced.
int descrittore_nominato(std::string percorso) {
    std::string mie = "/proc/" + std::to_string(getpid()) + "/";
    for (int salti = 0; salti < 40; salti++) {
        struct stat st;
        if (lstat(percorso.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
        char reale[PATH_MAX];
        std::string base = base_di(percorso);
        if (realpath(cartella_di(percorso).c_str(), reale) != nullptr &&
            std::string_view(reale).starts_with(mie) && std::string_view(reale).ends_with("/fd") &&
            !base.empty() && base.find_first_not_of("0123456789") == std::string::npos && base.size() < 10) {
            return std::stoi(base);
        }
        if (segui_un_collegamento(&percorso) != 0) return -1;
    }
    return -1;
}

// A hidden name beside the file, ".NAME" and `coda`, with NAME cut where the whole would pass the
// folder's limit on a name's length.
std::string nome_nascosto(const std::string& percorso, const std::string& coda) {
    std::string cartella = cartella_di(percorso);
    long massimo = pathconf(cartella.c_str(), _PC_NAME_MAX);
    std::size_t limite = massimo > 0 ? static_cast<std::size_t>(massimo) : NAME_MAX;
    std::size_t spazio = limite > coda.size() + 1 ? limite - coda.size() - 1 : 0;
    return cartella + "/." + base_di(percorso).substr(0, spazio) + coda;
}

// The process's file mode mask, which umask() can only tell by setting it.
mode_t umask_attuale() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

bool accessibile(const std::string& percorso, int modo) {
    return faccessat(AT_FDCWD, percorso.c_str(), modo, AT_EACCESS) == 0;
}

// Why the file `nome` (an existing regular file, described by `esistente`, or none yet) could not
// be replaced or made at the end, or 0: the file's own permission, then its folder's, and the
// rule of a sticky folder (/tmp), where only the file's owner or the folder's may replace it.
int controlla_destinazione(const std::string& nome, const struct stat* esistente, file_intero* f) {
    std::string cartella = cartella_di(nome);
    struct stat c;
    if (stat(cartella.c_str(), &c) != 0) return errno;
    if (!S_ISDIR(c.st_mode)) return ENOTDIR;
    if (esistente != nullptr && !accessibile(nome, W_OK)) return errno;
    f->colpa_della_cartella = true;
    if (!accessibile(cartella, W_OK | X_OK)) return errno;
    uid_t io = geteuid();
    if (esistente != nullptr && (c.st_mode & S_ISVTX) != 0 && io != 0 && esistente->st_uid != io &&
        c.st_uid != io) {
        return EPERM;
    }
    f->colpa_della_cartella = false;
    return 0;
}

// The unnamed file in the folder of `nome`, or a hidden one beside it where the file system has
// none; its descriptor, or -1 with `*errore` set.
int crea_provvisorio(const std::string& nome, file_intero* f, int* errore) {
    int fd = open(cartella_di(nome).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system with no unnamed files (or a kernel before them): a hidden one beside it.
        std::string nascosto = nome_nascosto(nome, ".XXXXXX");
        fd = mkostemp(nascosto.data(), O_CLOEXEC);
        if (fd >= 0) {
            fchmod(fd, 0666 & ~umask_attuale());
            f->provvisorio = nascosto;
        }
    }
    if (fd < 0) {
        // The folder is there and may be written, yet takes no new file (/proc, /sys).
        *errore = errno == ENOENT ? EOPNOTSUPP : errno;
        f->colpa_della_cartella = true;
    }
    return fd;
}

// The replaced file's owner, group and mode go to the new one: the owner where the program may
// give it (as root), else the group where it may, and the mode after them, which a change of owner
// would clear of its set-id bits.
void conserva_attributi(int fd, const struct stat& st) {
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Where not even the group may be given, the new file stays the program's own.
        int gruppo = fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        (void)gruppo;
    }
    fchmod(fd, st.st_mode & 07777);
}

// The open target `fd` as the file's stream, written straight through: 0 or the errno.
int scrivi_diretto(int fd, file_intero* f) {
    f->flusso = fdopen(fd, "wb");
    if (f->flusso == nullptr) {
        int e = errno;
        close(fd);
        return e;
    }
    f->diretto = true;
    return 0;
}

// A device, a FIFO or a socket, opened for writing straight through; a FIFO that nobody reads,
// and a socket, cannot be (ENXIO).
int apri_diretto(const std::string& percorso, file_intero* f) {
    int fd = open(percorso.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == EOPNOTSUPP ? ENXIO : errno;
    // Once open, writes wait for a slow reader as any program's do.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return scrivi_diretto(fd, f);
}

// One of the program's own descriptors, written straight through at the place it has reached.
int apri_descrittore(int numero, file_intero* f) {
    int modo = fcntl(numero, F_GETFL);
    if (modo < 0) return errno;
    if ((modo & O_ACCMODE) == O_RDONLY) return EBADF;
    struct stat st;
    if (fstat(numero, &st) == 0) {
        f->tipo = st.st_mode & S_IFMT;
        f->dispositivo = st.st_dev;
        f->nodo = st.st_ino;
    }
    int fd = fcntl(numero, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) return errno;
    return scrivi_diretto(fd, f);
}

// Links the unnamed file under `nome`; 0 or the errno.
int collega(int fd, const std::string& nome) {
    char proprio[64];
    std::snprintf(proprio, sizeof proprio, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, proprio, AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// The file takes the name; where a file has it already, a hidden name beside it first, then a
// rename over the old one, so that the name always holds one whole file.
int dai_il_nome(int fd, const std::string& percorso) {
    int e = collega(fd, percorso);
    if (e != EEXIST) return e;
    for (int tentativo = 0; tentativo < 100; tentativo++) {
        // ".NAME.PID.N" beside the target.
        char coda[48];
        std::snprintf(coda, sizeof coda, ".%ld.%d", static_cast<long>(getpid()), tentativo);
        std::string provvisorio = nome_nascosto(percorso, coda);
        e = collega(fd, provvisorio);
        if (e == EEXIST) continue;
        if (e != 0) return e;
        if (std::rename(provvisorio.c_str(), percorso.c_str()) != 0) {
            e = errno;
            unlink(provvisorio.c_str());
            return e;
        }
        return 0;
    }
    return EEXIST;
}

}  // namespace

int apri_file_intero(const std::string& percorso, file_intero* f) {
    *f = file_intero{};
    f->percorso = percorso;
    if (percorso.empty()) return ENOENT;
    if (percorso.back() == '/') return EISDIR;
    int proprio = descrittore_nominato(percorso);
    if (proprio >= 0) return apri_descrittore(proprio, f);
    struct stat st;
    bool esiste = stat(percorso.c_str(), &st) == 0;
    if (!esiste && errno != ENOENT) return errno;
    if (esiste) {
        f->tipo = st.st_mode & S_IFMT;
        f->dispositivo = st.st_dev;
        f->nodo = st.st_ino;
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (!S_ISREG(st.st_mode)) return apri_diretto(percorso, f);
    }
    std::string nome = percorso;
    int e = segui_collegamenti(&nome);
    if (e == 0) e = controlla_destinazione(nome, esiste ? &st : nullptr, f);
    if (e != 0) return e;
    int fd = crea_provvisorio(nome, f, &e);
    if (fd < 0) return e;
    if (esiste) conserva_attributi(fd, st);
    f->flusso = fdopen(fd, "wb");
    if (f->flusso == nullptr) {
        e = errno;
        close(fd);
        if (!f->provvisorio.empty()) unlink(f->provvisorio.c_str());
        f->provvisorio.clear();
        return e;
    }
    f->destinazione = nome;
    if (!esiste) {
        char reale[PATH_MAX];
        if (realpath(cartella_di(nome).c_str(), reale) != nullptr) {
            f->nome_reale = std::string(reale) + "/" + base_di(nome);
        }
    }
    return 0;
}

bool stesso_file(const file_intero& a, const file_intero& b) {
    if (a.nodo != 0 || b.nodo != 0) return a.dispositivo == b.dispositivo && a.nodo == b.nodo;
    return !a.nome_reale.empty() && a.nome_reale == b.nome_reale;
}

void scrivi_nel_file(file_intero* f, const void* dati, std::size_t n) {
    if (f->errore != 0 || n == 0) return;
    if (std::fwrite(dati, 1, n, f->flusso) != n) f->errore = errno != 0 ? errno : EIO;
}

int consegna_file_intero(file_intero* f) {
    if (f->errore == 0 && std::fflush(f->flusso) != 0) f->errore = errno != 0 ? errno : EIO;
    // A full disk may show only now, when the blocks are really allocated.
    if (f->errore == 0 && !f->diretto && fsync(fileno(f->flusso)) != 0) f->errore = errno;
    if (f->errore == 0 && !f->diretto) {
        // Signals wait until the name is given: the hidden name and the rename are one step.
        sigset_t tutti;
        sigset_t prima;
        sigfillset(&tutti);
        pthread_sigmask(SIG_BLOCK, &tutti, &prima);
        if (f->provvisorio.empty()) {
            f->errore = dai_il_nome(fileno(f->flusso), f->destinazione);
        } else if (std::rename(f->provvisorio.c_str(), f->destinazione.c_str()) == 0) {
            f->provvisorio.clear();
        } else {
            f->errore = errno;
        }
        pthread_sigmask(SIG_SETMASK, &prima, nullptr);
    }
    int e = f->errore;
    abbandona_file_intero(f);
    return e;
}

void abbandona_file_intero(file_intero* f) {
    if (f->flusso != nullptr) std::fclose(f->flusso);
    f->flusso = nullptr;
    if (!f->provvisorio.empty()) unlink(f->provvisorio.c_str());
    f->provvisorio.clear();
}
