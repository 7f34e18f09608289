# Installation and the Debian package: the four programs, their manual pages, the README with the
# pictures and pages it links to, the copyright file, the changelog, and the menu entries.
include(GNUInstallDirs)

set(PERCETTRONI_MANUTENTORE "percettroni maintainers <maintainers@users.noreply.c-seed-3cb657df.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog: \"Name <address>\"")

install(TARGETS ${PERCETTRONI_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, and cpack) also drops the compiler's .comment and
# the bare .note sections, which nothing reads at run time; dh_strip does the same.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(programma ${PERCETTRONI_PROGRAMS})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${programma}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Debian keeps manual pages and changelogs compressed with gzip -9, without the name and time
# stamp (-n), so that every build gives the same bytes.
find_program(PERCETTRONI_GZIP gzip REQUIRED)
set(PERCETTRONI_COMPRESSI ${CMAKE_BINARY_DIR}/compressi)
function(percettroni_comprimi sorgente nome)
  set(copia ${PERCETTRONI_COMPRESSI}/${nome})
  add_custom_command(OUTPUT ${copia}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${sorgente} ${copia}
    COMMAND ${PERCETTRONI_GZIP} -9nf ${copia}
    DEPENDS ${sorgente}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY PERCETTRONI_COMPRESSI_FILE ${copia}.gz)
endfunction()

# A page for each program and for the menu entries' terminal (below).
foreach(programma IN LISTS PERCETTRONI_PROGRAMS ITEMS percettroni-terminal)
  percettroni_comprimi(${CMAKE_SOURCE_DIR}/man/${programma}.1 ${programma}.1)
  install(FILES ${PERCETTRONI_COMPRESSI}/${programma}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The changelog names the version and the maintainer of this build.
configure_file(${CMAKE_SOURCE_DIR}/pacchetto/changelog.in ${CMAKE_BINARY_DIR}/pacchetto/changelog @ONLY)
percettroni_comprimi(${CMAKE_BINARY_DIR}/pacchetto/changelog changelog)
install(FILES ${PERCETTRONI_COMPRESSI}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

get_property(compressi GLOBAL PROPERTY PERCETTRONI_COMPRESSI_FILE)
add_custom_target(percettroni_compressi ALL DEPENDS ${compressi})

# The README links to the pictures and pages under docs/ and its subfolders (the gallery's in
# docs/porte), so they go beside it with the same layout and it reads the same offline. A
# pattern, so that new pictures are installed too. The installed copy begins with a note that
# says which of the files it names are in the source tree only.
set(PERCETTRONI_README ${CMAKE_BINARY_DIR}/pacchetto/README.md)
file(READ ${CMAKE_SOURCE_DIR}/pacchetto/README-pacchetto.md nota)
file(READ ${CMAKE_SOURCE_DIR}/README.md testo)
file(WRITE ${PERCETTRONI_README} "${nota}${testo}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/pacchetto/README-pacchetto.md ${CMAKE_SOURCE_DIR}/README.md)
install(FILES ${PERCETTRONI_README} pacchetto/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.gif")

# The desktop menu, as Debian's desktop packages fill it: an entry per program (in a terminal,
# whose trace is half of what it shows; StartupWMClass is the WM_CLASS its window carries), the
# icon in the hicolor theme (drawn as SVG, rendered to PNG by scripts/icone.sh), and the
# AppStream description that software centres read. The entries start each program through
# percettroni-terminal, which opens a terminal of a size for the trace and keeps it open after
# the program ends, so that the trace can still be read.
set(PERCETTRONI_SCRIVANIA ${CMAKE_SOURCE_DIR}/pacchetto/scrivania)
# The terminal's script carries the version, for its --version.
configure_file(${PERCETTRONI_SCRIVANIA}/percettroni-terminal ${CMAKE_BINARY_DIR}/pacchetto/percettroni-terminal @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/pacchetto/percettroni-terminal DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(programma IN LISTS PERCETTRONI_PROGRAMS)
  install(FILES ${PERCETTRONI_SCRIVANIA}/${programma}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
foreach(lato 48 128 256)
  install(FILES ${PERCETTRONI_SCRIVANIA}/percettroni-${lato}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lato}x${lato}/apps RENAME percettroni.png)
endforeach()
install(FILES ${PERCETTRONI_SCRIVANIA}/percettroni.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PERCETTRONI_SCRIVANIA}/org.example.percettroni.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# lintian -i -I -E --pedantic finds no tag in the package, not even an informational one, and
# tests/pacchetto fails on any error or warning. A tag that is right to keep gets its reason
# written here, beside the rule that causes it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME percettroni)
set(CPACK_PACKAGE_VENDOR percettroni)
set(CPACK_PACKAGE_CONTACT "${PERCETTRONI_MANUTENTORE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PERCETTRONI_MANUTENTORE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching programs about perceptrons learning logic gates")
# Debian wraps nothing: every line of the long description stays under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Four small programs show sigmoid units, alone or in a tiny network, learning
or computing a two-input logic gate (AND, OR, XOR, NAND, NOR, XNOR). Each
prints a running trace on the console and draws the plane in an 800x600
Allegro window: the gate's truth table, the units' decision lines, and the
points that a trained unit or network classifies.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The dependencies are read off the binaries, so they name the runtime libraries they link
# (liballegro4.4, libc6, ...) and never a development package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
