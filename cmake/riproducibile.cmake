# Reproducible builds, as Debian makes them: two builds of one commit, in other folders and at
# other times, give the same programs and the same package bytes.
# - SOURCE_DATE_EPOCH, the one time a build may record, is the caller's when set; else the last
#   commit's time, or, outside a git checkout (a tarball), the date of the changelog's entry.
#   cpack stamps every file of the package with it.
# - The compiler writes the source and build folders into the debug information, hence into the
#   GNU build ID the linker derives from it, and into __FILE__: cmake/compilatore.cmake maps both
#   to ".".
# Included after project().

function(percettroni_data_sorgenti esito)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${esito} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only when these sources are the checkout's top: a tarball unpacked inside some other
    # repository must not take that repository's time.
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE cima OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE esito_cima ERROR_QUIET)
    if(esito_cima EQUAL 0)
      file(REAL_PATH "${cima}" cima)
      file(REAL_PATH "${CMAKE_SOURCE_DIR}" sorgenti)
    endif()
    if(esito_cima EQUAL 0 AND cima STREQUAL sorgenti)
      execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE tempo OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE esito_log ERROR_QUIET)
      if(esito_log EQUAL 0 AND tempo MATCHES "^[0-9]+$")
        set(${esito} "${tempo}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  # The changelog's trailer line: " -- maintainer  Tue, 22 Dec 2026 00:00:00 +0000", the date after
  # two spaces.
  file(STRINGS "${CMAKE_SOURCE_DIR}/pacchetto/changelog.in" firma REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*  " "" data "${firma}")
  execute_process(COMMAND date -u -d "${data}" +%s OUTPUT_VARIABLE tempo
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE esito_data)
  if(NOT esito_data EQUAL 0 OR NOT tempo MATCHES "^[0-9]+$")
    message(FATAL_ERROR "percettroni: no date in the changelog's line \"${firma}\"")
  endif()
  set(${esito} "${tempo}" PARENT_SCOPE)
endfunction()

percettroni_data_sorgenti(PERCETTRONI_SOURCE_DATE_EPOCH)
message(STATUS "SOURCE_DATE_EPOCH: ${PERCETTRONI_SOURCE_DATE_EPOCH}")

# cpack runs later, in a process of its own: the time reaches it through its project file.
configure_file(${CMAKE_SOURCE_DIR}/pacchetto/cpack_progetto.cmake.in
  ${CMAKE_BINARY_DIR}/pacchetto/cpack_progetto.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/pacchetto/cpack_progetto.cmake)
