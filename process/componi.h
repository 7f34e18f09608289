// A message put together from its translated text and the pieces it names.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// `modello` (as traduci() gives it) with each "%s" replaced by the next of `parti`, each "%N$s"
// by the N-th (from 1: a translation may name them in another order) and "%%" by "%". A piece
// of user data must already have passed through testo_stampabile().
std::string componi(std::string_view modello, std::initializer_list<std::string_view> parti);

// The same into `destinazione`, `spazio` bytes with its closing NUL, cut where it would pass them,
// with no memory asked of the system (for a message about memory that ran out); its length.
std::size_t componi_in(char* destinazione, std::size_t spazio, std::string_view modello,
                       std::initializer_list<std::string_view> parti);
