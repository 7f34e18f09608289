// A file written whole or not at all: its bytes go to an unnamed file in the target's folder,
// which takes the target's name only once complete. A run that ends first, by a signal, a close
// or a lost display, leaves neither a part of it under the name nor a stray temporary file. On a
// file system that has no unnamed files (O_TMPFILE) the bytes go to a hidden file beside the
// target instead, renamed when complete and removed when dropped; its name (provvisorio) is for
// the caller to remove should the process end first.
#pragma once

#include <cstdio>
#include <string>

// A file being written: its unnamed file open for writing, the name it will take, and the errno
// of the first write that failed (0 while none did).
struct file_intero {
    std::string percorso;
    std::FILE* flusso = nullptr;
    int errore = 0;
    std::string provvisorio;  // the hidden file's name where there is no unnamed file, else ""
};

// Opens the unnamed file in the folder of `percorso`, checking first that the name can be taken:
// returns 0, or the errno that says why not (ENOENT: no such folder, EACCES: no permission,
// EISDIR: a directory, ENOTDIR...). Nothing appears under any name.
int apri_file_intero(const std::string& percorso, file_intero* f);

// Writes `n` bytes at the end of the file; a failure is kept in f->errore and the bytes after it
// are dropped.
void scrivi_nel_file(file_intero* f, const void* dati, std::size_t n);

// Makes the whole file reach the disk, then gives it its name, in place of any file already
// there, and closes it: returns 0, or the errno of the first failure (the file is then dropped
// and nothing appears under the name). Signals wait meanwhile, so one cannot cut it half-way.
int consegna_file_intero(file_intero* f);

// Closes the file without naming it: its bytes are gone (a hidden file is removed).
void abbandona_file_intero(file_intero* f);
