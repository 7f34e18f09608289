// A file written whole or not at all: its bytes go to an unnamed file in the target's folder,
// which takes the target's name only once complete. A run that ends first, by a signal, a close
// or a lost display, leaves neither a part of it under the name nor a stray temporary file. On a
// file system that has no unnamed files (O_TMPFILE) the bytes go to a hidden file beside the
// target instead, renamed when complete and removed when dropped; its name (provvisorio) is for
// the caller to remove should the process end first.
//
// The target is the user's: a symbolic link is followed to the file it names, which is replaced
// and keeps its mode (and its owner and group, where the program may give them), the link staying
// as it was; a device, a FIFO or a socket is never replaced but written straight through, as cp
// writes into /dev/null, or refused when it cannot be opened for writing.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// A file being written: its unnamed file open for writing (or the target itself, written straight
// through), the name it will take, and the errno of the first write that failed (0 while none did).
struct file_intero {
    std::string percorso;
    std::FILE* flusso = nullptr;
    int errore = 0;
    std::string provvisorio;  // the hidden file's name where there is no unnamed file, else ""
    // The name the file takes: the target of `percorso`'s links, or `percorso` itself.
    std::string destinazione;
    bool diretto = false;  // a device, a FIFO or a socket: written straight through, never named
    // What the target is, as far as opening it showed: its type (S_IFREG, S_IFIFO..., 0 for no
    // file yet) and, where it could not be opened, whether the reason is its folder's.
    mode_t tipo = 0;
    bool colpa_della_cartella = false;
    // The target's identity once open: the device and node of an existing file, or the real
    // path of the file to come.
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    std::string nome_reale;
};

// Opens the file for `percorso` (see above), checking first everything that could keep it from
// being written at the end: returns 0, or the errno that says why not (ENOENT: no such folder,
// EACCES: no permission on the file, or on its folder with f->colpa_della_cartella, EPERM: a
// sticky folder's file of another user, EOPNOTSUPP: a folder that takes no new file, ENXIO: a
// FIFO nobody reads or a socket, EISDIR: a directory, ENOTDIR...). Nothing appears under any name.
int apri_file_intero(const std::string& percorso, file_intero* f);

// Whether two open files are one and the same target.
bool stesso_file(const file_intero& a, const file_intero& b);

// Writes `n` bytes at the end of the file; a failure is kept in f->errore and the bytes after it
// are dropped.
void scrivi_nel_file(file_intero* f, const void* dati, std::size_t n);

// Makes the whole file reach the disk, then gives it its name, in place of any file already
// there, and closes it: returns 0, or the errno of the first failure (the file is then dropped
// and nothing appears under the name). Signals wait meanwhile, so one cannot cut it half-way.
// A file written straight through is only flushed and closed.
int consegna_file_intero(file_intero* f);

// Closes the file without naming it: its bytes are gone (a hidden file is removed).
void abbandona_file_intero(file_intero* f);
