# Precompiled headers. Much of a translation unit's compile is the standard library's headers;
# they are compiled once per build folder into keyhole_pch, and every target reuses it
# (keyhole_use_pch); the engine layers that use SDL reuse keyhole_sdl_pch, made with SDL's flags
# (they define feature macros the C library's headers read, so the plain one would not fit).
# The JSON library and GoogleTest stay out: a tenth of the files use the one, a quarter the other,
# and a larger header costs every other file more to load than it saves. So do the project's
# headers: a change to one of them rebuilds only what includes it.
option(KEYHOLE_PCH "Precompile the standard library headers once per build" ON)

set(KEYHOLE_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <system_error> <thread> <typeindex> <unordered_map>
  <utility> <vector>)

if(KEYHOLE_PCH)
  set(empty ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "")
  add_library(keyhole_pch OBJECT ${empty})
  target_precompile_headers(keyhole_pch PRIVATE ${KEYHOLE_PCH_HEADERS})
  add_library(keyhole_sdl_pch OBJECT ${empty})
  target_link_libraries(keyhole_sdl_pch PRIVATE PkgConfig::SDL2)
  target_precompile_headers(keyhole_sdl_pch PRIVATE ${KEYHOLE_PCH_HEADERS})
endif()

# keyhole_use_pch(TARGET [SDL]): TARGET's sources start from the shared precompiled headers.
function(keyhole_use_pch target)
  if(NOT KEYHOLE_PCH)
    return()
  endif()
  if("SDL" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM keyhole_sdl_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM keyhole_pch)
  endif()
endfunction()

# ccache (a developer's option) caches a compile that starts from a precompiled header only when
# told it may trust the header's macros and time stamps; without that it compiles every file.
if(KEYHOLE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache"
   AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "CCACHE_SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
