// Why a file could not be read or written, in the programs' language: the C library's own texts
// come in whatever language its translations have, and a reason belongs to its message.
#pragma once

#include <string>

// The reason for an errno that opening or reading a file can give.
std::string motivo_lettura(int numero);

// The reason for an errno that creating or writing a file can give.
std::string motivo_scrittura(int numero);
