# Every flag the project gives the compiler and the linker, in one place.
#
# The compiler's warnings, and Debian's standard hardening, built in so that every build ships it
# without flags of its own: stack protector, _FORTIFY_SOURCE in optimised builds, full RELRO with
# immediate binding, PIE, and, where the compiler has them, stack clash protection and
# control-flow protection (the last two are what hardening-check asks for beyond the others).
# These go in front of the user's CFLAGS, CXXFLAGS and LDFLAGS, so each of them can still be
# undone from outside (-Wno-..., -fno-stack-protector, -U_FORTIFY_SOURCE, -Wl,-z,lazy).
# Warnings become errors only through CMake's own CMAKE_COMPILE_WARNING_AS_ERROR, which
# ./test.sh's presets turn on: a newer compiler's new warnings must not break a user's build.
#
# Then what no build may drop: every printed value depends on each product being rounded on its
# own, so no product and sum are ever fused; and, on request, the sanitizers.

include(CheckCCompilerFlag)
include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Whether this build compiles LINGUA (C, CXX) with optimisation: the last -O option wins, and
# none at all is -O0.
function(percettroni_ottimizzato lingua esito)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" configurazione)
  set(flag " ${CMAKE_${lingua}_FLAGS} ${CMAKE_${lingua}_FLAGS_${configurazione}}")
  string(REGEX MATCHALL "[ \t]-O[^ \t]*" livelli "${flag}")
  set(ottimizzato FALSE)
  if(livelli)
    list(GET livelli -1 ultimo)
    string(STRIP "${ultimo}" ultimo)
    if(NOT ultimo STREQUAL "-O0")
      set(ottimizzato TRUE)
    endif()
  endif()
  set(${esito} ${ottimizzato} PARENT_SCOPE)
endfunction()

option(PERCETTRONI_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Puts the warnings and the hardening flags in front of CMAKE_<LINGUA>_FLAGS.
function(percettroni_flag_iniziali lingua)
  set(iniziali -Wall -Wextra -Wformat -Wformat-security -fstack-protector-strong)
  foreach(flag -ffile-prefix-map=/a=. -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "PERCETTRONI_${lingua}${flag}" accettato)
    if(lingua STREQUAL "C")
      check_c_compiler_flag(${flag} ${accettato})
    else()
      check_cxx_compiler_flag(${flag} ${accettato})
    endif()
    if(NOT ${accettato})
      continue()
    endif()
    if(flag MATCHES "^-ffile-prefix-map")
      # Reproducible builds: the source and build folders never reach the binaries (debug
      # information, the GNU build ID derived from it, __FILE__). The last map that matches
      # wins, so the build folder's comes after the sources', for a build inside them.
      list(APPEND iniziali -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
    else()
      list(APPEND iniziali ${flag})
    endif()
  endforeach()
  # glibc warns about _FORTIFY_SOURCE without optimisation, where it does nothing. A level the
  # user chose is left alone; under the sanitizers it stays off, since the checked copies of the
  # string functions would bypass their interceptors.
  percettroni_ottimizzato(${lingua} ottimizzato)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" configurazione)
  string(FIND "${CMAKE_${lingua}_FLAGS} ${CMAKE_${lingua}_FLAGS_${configurazione}}" _FORTIFY_SOURCE scelto)
  if(ottimizzato AND scelto EQUAL -1 AND NOT PERCETTRONI_SANITIZE)
    # Some compilers define their own level; ours replaces it without a redefinition warning.
    list(APPEND iniziali -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  endif()
  list(JOIN iniziali " " testo)
  string(STRIP "${testo} ${CMAKE_${lingua}_FLAGS}" unite)
  set(CMAKE_${lingua}_FLAGS "${unite}" PARENT_SCOPE)
endfunction()

percettroni_flag_iniziali(C)
percettroni_flag_iniziali(CXX)
foreach(tipo EXE SHARED MODULE)
  string(STRIP "-Wl,-z,relro -Wl,-z,now ${CMAKE_${tipo}_LINKER_FLAGS}" unite)
  set(CMAKE_${tipo}_LINKER_FLAGS "${unite}")
endforeach()

add_compile_options(-ffp-contract=off)
if(PERCETTRONI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
