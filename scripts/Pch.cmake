# Precompiled headers. Most of a translation unit's compile is the standard library's and the
# JSON library's headers; they are compiled once per build folder into keyhole_pch, and every
# target reuses it (keyhole_use_pch). The test programs reuse keyhole_test_pch, which adds
# GoogleTest; the engine layers that use SDL reuse keyhole_sdl_pch, made with SDL's flags (they
# define feature macros the C library's headers read, so the plain one would not fit).
# Project headers stay out: a change to one of them rebuilds only what includes it.
option(KEYHOLE_PCH "Precompile the standard, JSON and GoogleTest headers once per build" ON)

set(KEYHOLE_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <system_error> <thread> <typeindex> <unordered_map>
  <utility> <vector> <nlohmann/json.hpp>)

if(KEYHOLE_PCH)
  set(empty ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "")
  add_library(keyhole_pch OBJECT ${empty})
  target_link_libraries(keyhole_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(keyhole_pch PRIVATE ${KEYHOLE_PCH_HEADERS})
  add_library(keyhole_sdl_pch OBJECT ${empty})
  target_link_libraries(keyhole_sdl_pch PRIVATE nlohmann_json::nlohmann_json PkgConfig::SDL2)
  target_precompile_headers(keyhole_sdl_pch PRIVATE ${KEYHOLE_PCH_HEADERS})
endif()

# The test programs' form, made once the tests' packages are found (tests/CMakeLists.txt).
function(keyhole_add_test_pch)
  if(KEYHOLE_PCH)
    add_library(keyhole_test_pch OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
    target_link_libraries(keyhole_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest)
    target_precompile_headers(keyhole_test_pch PRIVATE ${KEYHOLE_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endfunction()

# keyhole_use_pch(TARGET [TESTS|SDL]): TARGET's sources start from the shared precompiled headers.
function(keyhole_use_pch target)
  if(NOT KEYHOLE_PCH)
    return()
  endif()
  if("TESTS" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM keyhole_test_pch)
  elseif("SDL" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM keyhole_sdl_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM keyhole_pch)
  endif()
endfunction()
