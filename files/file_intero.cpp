#include "files/file_intero.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The folder that holds `percorso`: what comes before its last slash, "." for a bare name.
std::string cartella_di(const std::string& percorso) {
    std::size_t barra = percorso.rfind('/');
    if (barra == std::string::npos) return ".";
    if (barra == 0) return "/";
    return percorso.substr(0, barra);
}

// Why the name cannot be given to a file of ours, or 0: it names a folder, or a file that may
// not be written.
int nome_non_disponibile(const std::string& percorso) {
    if (percorso.empty()) return ENOENT;
    if (percorso.back() == '/') return EISDIR;
    struct stat st;
    if (stat(percorso.c_str(), &st) != 0) {
        // No such file yet is as it should be; a folder missing on the way is found below.
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return access(percorso.c_str(), W_OK) == 0 ? 0 : errno;
}

// The process's file mode mask, which umask() can only tell by setting it.
mode_t umask_attuale() {
    mode_t m = umask(0);
    umask(m);
    return m;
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
    std::string cartella = cartella_di(percorso);
    std::string base = percorso.substr(percorso.rfind('/') + 1);
    for (int tentativo = 0; tentativo < 100; tentativo++) {
        // ".NAME.PID.N" beside the target.
        char coda[48];
        std::snprintf(coda, sizeof coda, ".%ld.%d", static_cast<long>(getpid()), tentativo);
        std::string provvisorio = cartella;
        provvisorio += "/.";
        provvisorio += base;
        provvisorio += coda;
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
    int e = nome_non_disponibile(percorso);
    if (e != 0) return e;
    std::string cartella = cartella_di(percorso);
    int fd = open(cartella.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    f->provvisorio.clear();
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system with no unnamed files (or a kernel before them): a hidden one beside it.
        std::string nome = cartella + "/." + percorso.substr(percorso.rfind('/') + 1) + ".XXXXXX";
        fd = mkostemp(nome.data(), O_CLOEXEC);
        if (fd >= 0) {
            fchmod(fd, 0666 & ~umask_attuale());
            f->provvisorio = nome;
        }
    }
    if (fd < 0) return errno;
    f->flusso = fdopen(fd, "wb");
    if (f->flusso == nullptr) {
        e = errno;
        close(fd);
        if (!f->provvisorio.empty()) unlink(f->provvisorio.c_str());
        return e;
    }
    f->percorso = percorso;
    f->errore = 0;
    return 0;
}

void scrivi_nel_file(file_intero* f, const void* dati, std::size_t n) {
    if (f->errore != 0 || n == 0) return;
    if (std::fwrite(dati, 1, n, f->flusso) != n) f->errore = errno != 0 ? errno : EIO;
}

int consegna_file_intero(file_intero* f) {
    if (f->errore == 0 && std::fflush(f->flusso) != 0) f->errore = errno != 0 ? errno : EIO;
    // A full disk may show only now, when the blocks are really allocated.
    if (f->errore == 0 && fsync(fileno(f->flusso)) != 0) f->errore = errno;
    if (f->errore == 0) {
        // Signals wait until the name is given: the hidden name and the rename are one step.
        sigset_t tutti;
        sigset_t prima;
        sigfillset(&tutti);
        pthread_sigmask(SIG_BLOCK, &tutti, &prima);
        if (f->provvisorio.empty()) {
            f->errore = dai_il_nome(fileno(f->flusso), f->percorso);
        } else if (std::rename(f->provvisorio.c_str(), f->percorso.c_str()) == 0) {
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
