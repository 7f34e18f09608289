// Why a file could not be read or written, in the programs' language: the C library's own texts
// come in whatever language its translations have, and a reason belongs to its message.
#pragma once

#include <string>

// The reason for an errno that opening or reading a file can give.
std::string motivo_lettura(int numero);

// The reason for an errno that creating or writing a file can give.
std::string motivo_scrittura(int numero);

// The reason a file to write cannot be opened: the errno, whether it is the folder's (a
// permission, a sticky folder's rule, a folder that takes no new file), and the kind of file
// the target is (S_IFIFO, S_IFSOCK..., 0 for none).
std::string motivo_destinazione(int numero, bool della_cartella, unsigned tipo);
