// The language of the messages the programs choose (help, usage errors, stderr lines, window
// titles); the trace and the report on stdout never go through here.
#pragma once

// The message `testo` (written in the programs' own language, Italian) in the user's language,
// or `testo` itself where no catalogue has it.
const char* traduci(const char* testo);

// The singular or plural form of a message for the count `n`, in the user's language.
const char* traduci_plurale(const char* singolare, const char* plurale, unsigned long n);
