# Debian's build tools hand the preprocessor flags (-D_FORTIFY_SOURCE=2, -Wdate-time) over in
# CPPFLAGS, which CMake never reads. They are added to CFLAGS and CXXFLAGS, as debhelper does for
# CMake projects, before project() copies those into the cache at the first configure; a later
# configure keeps what the cache holds, as CMake does with CFLAGS and CXXFLAGS themselves.
# Included before project().
foreach(variabile CFLAGS CXXFLAGS)
  if(variabile STREQUAL "CFLAGS")
    set(in_cache CMAKE_C_FLAGS)
  else()
    set(in_cache CMAKE_CXX_FLAGS)
  endif()
  # Flags already folded by the caller (debhelper does it itself) are not added twice.
  if(NOT "$ENV{CPPFLAGS}" STREQUAL "" AND NOT DEFINED CACHE{${in_cache}})
    string(FIND " $ENV{${variabile}} " " $ENV{CPPFLAGS} " gia_presenti)
    if(gia_presenti EQUAL -1)
      string(STRIP "$ENV{${variabile}} $ENV{CPPFLAGS}" unite)
      set(ENV{${variabile}} "${unite}")
    endif()
  endif()
endforeach()
