# The compiler's warnings, shown by every build. They turn into errors only where the project
# asks for it (./test.sh, and so CI, pass -DPERCETTRONI_WERROR=ON): a newer compiler's new
# warnings must not break a user's or a packager's build. They go in front of the user's CFLAGS
# and CXXFLAGS, so a -Wno-... or -Wno-error given there still has the last word.
option(PERCETTRONI_WERROR "Treat compiler warnings as errors (./test.sh turns this on)" OFF)

set(percettroni_avvisi "-Wall -Wextra -Wformat -Wformat-security")
if(PERCETTRONI_WERROR)
  string(APPEND percettroni_avvisi " -Werror")
endif()
foreach(lingua C CXX)
  string(STRIP "${percettroni_avvisi} ${CMAKE_${lingua}_FLAGS}" unite)
  set(CMAKE_${lingua}_FLAGS "${unite}")
endforeach()
