# What each part of the build needs from the machine, in one place. The programs are a user's
# build: ./run.sh installs their packages (scripts/pacchetti.sh, PACCHETTI_BUILD) and the configure
# stops, naming every one that is missing, when one of them is not found. The tests and the
# benchmarks' tools join the build only where all that they need is found; otherwise a status
# line names what is missing, so that a developer's machine with some of it installed (GoogleTest
# and not the XTest headers, say) still builds the programs.
#
# percettroni_serve(PART KIND NAME DEBIAN_PACKAGE) records that PART (programmi, test, bench)
# needs NAME, of one KIND:
#   modulo     a pkg-config module, found as the imported target PkgConfig::NAME in upper case
#              (non-alphanumeric characters as "_": libpng gives PkgConfig::LIBPNG);
#   pacchetto  a CMake package, found with find_package(NAME);
#   programma  a program, found with find_program into PERCETTRONI_NAME in upper case.
# percettroni_cerca(PART RESULT) then looks for everything PART needs and sets RESULT to TRUE when
# all of it is there.

find_package(PkgConfig REQUIRED)

function(percettroni_serve parte tipo nome pacchetto_debian)
  if(NOT tipo MATCHES "^(modulo|pacchetto|programma)$")
    message(FATAL_ERROR "percettroni_serve: unknown kind ${tipo} for ${nome}")
  endif()
  set_property(GLOBAL APPEND PROPERTY PERCETTRONI_SERVE_${parte} "${tipo}|${nome}|${pacchetto_debian}")
endfunction()

# Looks for one requirement; sets RESULT to TRUE when it is found. What it finds is global
# (imported targets and cache variables), so the callers' directories all see it.
function(percettroni_trova tipo nome esito)
  string(TOUPPER "${nome}" prefisso)
  string(MAKE_C_IDENTIFIER "${prefisso}" prefisso)
  if(tipo STREQUAL "modulo")
    pkg_check_modules(${prefisso} QUIET IMPORTED_TARGET GLOBAL ${nome})
    set(trovato ${${prefisso}_FOUND})
  elseif(tipo STREQUAL "pacchetto")
    find_package(${nome} QUIET)
    set(trovato ${${nome}_FOUND})
  else()
    find_program(PERCETTRONI_${prefisso} ${nome})
    set(trovato FALSE)
    if(PERCETTRONI_${prefisso})
      set(trovato TRUE)
    endif()
  endif()
  if(trovato)
    set(${esito} TRUE PARENT_SCOPE)
  else()
    set(${esito} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(percettroni_cerca parte esito)
  get_property(voci GLOBAL PROPERTY PERCETTRONI_SERVE_${parte})
  set(mancanti)
  set(pacchetti)
  foreach(voce IN LISTS voci)
    string(REPLACE "|" ";" campi "${voce}")
    list(GET campi 0 tipo)
    list(GET campi 1 nome)
    list(GET campi 2 pacchetto_debian)
    percettroni_trova(${tipo} ${nome} trovato)
    if(NOT trovato)
      list(APPEND mancanti "${nome} (${pacchetto_debian})")
      list(APPEND pacchetti ${pacchetto_debian})
    endif()
  endforeach()
  set(${esito} TRUE PARENT_SCOPE)
  if(mancanti)
    set(${esito} FALSE PARENT_SCOPE)
    list(JOIN mancanti ", " elenco)
    list(REMOVE_DUPLICATES pacchetti)
    list(JOIN pacchetti " " installa)
    set(PERCETTRONI_MANCANTI_${parte} "${elenco}" PARENT_SCOPE)
    set(PERCETTRONI_INSTALLA_${parte} "${installa}" PARENT_SCOPE)
  endif()
endfunction()

# The programs: Allegro, which draws through Xlib, and Xlib itself, with which the process module
# watches the display and the window; and Xlib's extensions, with which it checks that the X
# server can share memory with the program.
percettroni_serve(programmi modulo allegro liballegro4-dev)
percettroni_serve(programmi modulo x11 libx11-dev)
percettroni_serve(programmi modulo xext libxext-dev)
# Pictures and films are written with libpng and giflib (Debian's giflib has no pkg-config file).
percettroni_serve(programmi pacchetto PNG libpng-dev)
percettroni_serve(programmi pacchetto GIF libgif-dev)
# The tests: GoogleTest (the programs' own libraries do the rest).
percettroni_serve(test pacchetto GTest libgtest-dev)
# The benchmarks' tools, beside all that the tests need (they use the test-only builds and the
# preloaded libraries): XTest, with which the key-wait tool presses keys.
percettroni_serve(bench modulo xtst libxtst-dev)
