# The message catalogues: each po/LANG.po compiled by msgfmt into the build's share/locale, where
# the programs of build/bin find them, and installed to the prefix's share/locale. The programs
# look for them beside themselves (process/lingua.cpp): the same way from bin/ to share/locale in
# the build folder as in the install, so a relocated install finds them too. Without msgfmt
# (Debian's gettext package) the programs still build, and speak only Italian.
include(GNUInstallDirs)

# Every po/LANG.po is a language: a translator adds one with its file alone.
file(GLOB PERCETTRONI_PO CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(PERCETTRONI_LINGUE)
foreach(po IN LISTS PERCETTRONI_PO)
  get_filename_component(lingua ${po} NAME_WE)
  list(APPEND PERCETTRONI_LINGUE ${lingua})
endforeach()

file(RELATIVE_PATH PERCETTRONI_CATALOGHI_RELATIVI ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
cmake_path(SET PERCETTRONI_CATALOGHI_COSTRUITI NORMALIZE
           "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${PERCETTRONI_CATALOGHI_RELATIVI}")

find_program(PERCETTRONI_MSGFMT msgfmt)
if(PERCETTRONI_MSGFMT)
  set(cataloghi)
  foreach(lingua IN LISTS PERCETTRONI_LINGUE)
    set(cartella ${PERCETTRONI_CATALOGHI_COSTRUITI}/${lingua}/LC_MESSAGES)
    set(catalogo ${cartella}/percettroni.mo)
    add_custom_command(OUTPUT ${catalogo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${cartella}
      COMMAND ${PERCETTRONI_MSGFMT} --check --output-file=${catalogo} ${CMAKE_SOURCE_DIR}/po/${lingua}.po
      DEPENDS ${CMAKE_SOURCE_DIR}/po/${lingua}.po
      VERBATIM)
    list(APPEND cataloghi ${catalogo})
    install(FILES ${catalogo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lingua}/LC_MESSAGES)
  endforeach()
  add_custom_target(percettroni_cataloghi ALL DEPENDS ${cataloghi})
else()
  message(STATUS "msgfmt not found (Debian's gettext package): the translations are not built, the programs speak Italian only")
endif()
