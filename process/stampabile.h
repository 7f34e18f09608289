// User data (an argument, a path, a value read from a file) as it may be shown inside a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest piece of user data a message shows, in characters, before it is cut with "…".
inline constexpr std::size_t MASSIMO_MOSTRATO = 60;

// `dati` with every byte that a terminal would not show as itself written as an escape: \t, \n,
// \r and \\ as in C, any other control byte, DEL, a C1 control, a line separator, a text direction
// control or a byte outside valid UTF-8 as \xNN. Printable UTF-8 characters stay as they are. Cut after
// MASSIMO_MOSTRATO characters with "…".
std::string testo_stampabile(std::string_view dati);

// The first character of `dati` as the messages see it (a UTF-8 sequence, or one of the locale's
// own character set), whether it shows or not; a single byte where none begins.
std::string_view primo_carattere(std::string_view dati);

// The program's name as it was invoked, as every line it writes on stderr begins, escaped as user
// data is (an argv[0] may hold anything). Worked out at its first call, which the start of the
// language makes, so that any thread may use it later.
const char* nome_invocato();
