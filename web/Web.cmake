# The browser build (emscripten). The libraries come from scripts/web-deps, built from Debian's
# source packages into KEYHOLE_WEB_DEPS; the header-only ones are the machine's own, linked there.
# The targets carry the desktop build's names, so the engine and game lists stay the same.
set(KEYHOLE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Libraries built by scripts/web-deps")
set(WEB_INC ${KEYHOLE_WEB_DEPS}/include)
set(WEB_LIB ${KEYHOLE_WEB_DEPS}/lib)
if(NOT EXISTS ${WEB_LIB}/libSDL2.a)
  message(FATAL_ERROR "No web libraries in ${KEYHOLE_WEB_DEPS}: run scripts/web-deps first (make web does)")
endif()
# Imported include folders as plain -I, ahead of emscripten's own bundled SDL headers.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)
# Every program links the engine and game libraries whole; wasm-ld takes the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Exceptions stay on: parsers catch their library's exceptions at the boundary.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(keyhole_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${WEB_INC})
  if(ARGN)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

keyhole_web_target(nlohmann_json::nlohmann_json)
keyhole_web_target(CLI11::CLI11)
keyhole_web_target(Threads::Threads)
# HTTP goes through the browser's fetch (engine/net/HttpWeb.cpp).
keyhole_web_target(CURL::libcurl "-sFETCH=1")
keyhole_web_target(PkgConfig::SODIUM ${WEB_LIB}/libsodium.a)
keyhole_web_target(PkgConfig::PUGIXML ${WEB_LIB}/libpugixml.a)
keyhole_web_target(PkgConfig::SDL2 ${WEB_LIB}/libSDL2_ttf.a ${WEB_LIB}/libfreetype.a
  ${WEB_LIB}/libSDL2_image.a ${WEB_LIB}/libSDL2_mixer.a ${WEB_LIB}/libvorbisfile.a
  ${WEB_LIB}/libvorbis.a ${WEB_LIB}/libogg.a ${WEB_LIB}/libSDL2.a)
target_include_directories(PkgConfig::SDL2 INTERFACE ${WEB_INC}/SDL2)
set(KEYHOLE_STB_DIR ${WEB_INC}/stb)
set(KEYHOLE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KEYHOLE_DEFAULT_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# The page: index.html with its .js, .wasm and .data (the content, packed), the app manifest and
# its icons, all at the top of the build folder, ready to be served as static files.
function(keyhole_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(shell ${KEYHOLE_WEB_DIR}/shell.html)
  set(pre ${KEYHOLE_WEB_DIR}/pre.js)
  target_link_options(${target} PRIVATE
    "--shell-file=${shell}" "--pre-js=${pre}"
    "--preload-file=${KEYHOLE_CONTENT_DIR}@/content"
    "--exclude-file=*.svg" "--exclude-file=*.svgpart" "--exclude-file=*.md"
    # The art baked from those sources, where the game looks for it first: beside its source.
    "--preload-file=${KEYHOLE_BAKED_DIR}@/content"
    # The default face, where the game looks for it (fonts-dejavu-core on the building machine).
    "--preload-file=${KEYHOLE_DEFAULT_FONT}@${KEYHOLE_DEFAULT_FONT}"
    # The link's optimiser at -O2: the page is as small and as quick as at -O3, the link a third
    # cheaper.
    -O2
    -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=8388608
    # The socket calls' JS side needs these from the C library (emscripten 3.1.6).
    "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_htonl']"
    # SDL's browser audio calls these from the JS library.
    # (a file: the names start with '$', which a shell would take).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KEYHOLE_WEB_DIR}/library-funcs.json"
    -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','cwrap','UTF8ToString']" -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell} ${pre})
  # The page packs the baked art, so it is baked first.
  add_dependencies(${target} art)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${KEYHOLE_WEB_DIR}/manifest.webmanifest ${CMAKE_BINARY_DIR}/
    COMMAND rsvg-convert -w 192 -h 192 ${CMAKE_SOURCE_DIR}/packaging/keyhole.svg -o ${CMAKE_BINARY_DIR}/icon-192.png
    COMMAND rsvg-convert -w 512 -h 512 ${CMAKE_SOURCE_DIR}/packaging/keyhole.svg -o ${CMAKE_BINARY_DIR}/icon-512.png
    VERBATIM)
endfunction()
