// The language of the messages the programs choose (help, usage errors, stderr lines, window
// titles); the trace and the report on stdout never go through here.
#pragma once

#include <string>
#include <string_view>

// Points the messages at the user's language before anything else is said: the locale of the
// environment for everything but numbers, which stay the C locale's; the catalogues beside the
// running program (its prefix's share/locale, in an install or in the build folder alike),
// in the locale's character set. Called first thing in a program, before its options are read.
void avvia_lingua();

// Whether the messages are UTF-8 (in a UTF-8 locale, and in the C locale's ASCII one), rather than
// the locale's own character set, into which they are converted elsewhere (ISO-8859-1...).
bool messaggi_in_utf8();

// A text of the sources (UTF-8) in the messages' character set.
std::string nel_locale(std::string_view utf8);

// Puts the numbers' part of the locale back to the C locale's, whatever set the rest: every
// number printed or read is written with a decimal point.
void numeri_del_locale_c();

// The message `testo` (written in the programs' own language, Italian) in the user's language,
// or `testo` itself where no catalogue has it.
__attribute__((format_arg(1))) const char* traduci(const char* testo);

// The singular or plural form of a message for the count `n`, in the user's language.
__attribute__((format_arg(1))) __attribute__((format_arg(2))) const char* traduci_plurale(
    const char* singolare, const char* plurale, unsigned long n);

// Marks a message kept in a constant for the catalogue, untranslated: it goes through traduci()
// where it is shown, once the language is set.
constexpr const char* da_tradurre(const char* testo) noexcept { return testo; }
