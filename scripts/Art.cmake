# The art: every content/art/**/NAME.svg is baked by scripts/bake-art into
# ${KEYHOLE_BAKED_DIR}/art/**/NAME.png at the size the SVG gives, one command per picture so the
# build runs them side by side; a NAME.jpg.svg (a big opaque backdrop) into NAME.jpg. Pieces shared by several pictures (*.svgpart, pulled in with
# `<?include NAME?>`) are inputs of every picture; the bake's cache keeps the unchanged ones cheap.
find_program(KEYHOLE_RSVG_CONVERT rsvg-convert)
if(NOT KEYHOLE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing (Debian package librsvg2-bin; scripts/setup installs it)")
endif()
set(KEYHOLE_ART_CACHE "${CMAKE_SOURCE_DIR}/.cache/art" CACHE PATH
    "Baked pictures by the hash of their source, shared by every build folder")

file(GLOB_RECURSE KEYHOLE_ART_SOURCES CONFIGURE_DEPENDS ${KEYHOLE_CONTENT_DIR}/art/*.svg)
file(GLOB_RECURSE KEYHOLE_ART_PARTS CONFIGURE_DEPENDS ${KEYHOLE_CONTENT_DIR}/art/*.svgpart)
set(baked "")
set(baked_names "")
foreach(source ${KEYHOLE_ART_SOURCES})
  file(RELATIVE_PATH name ${KEYHOLE_CONTENT_DIR} ${source})
  if(name MATCHES "\\.jpg\\.svg$")
    string(REGEX REPLACE "\\.svg$" "" picture ${name})
  else()
    string(REGEX REPLACE "\\.svg$" ".png" picture ${name})
  endif()
  add_custom_command(
    OUTPUT ${KEYHOLE_BAKED_DIR}/${picture}
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/bake-art ${source} ${KEYHOLE_BAKED_DIR}/${picture}
            ${KEYHOLE_CONTENT_DIR}/art ${KEYHOLE_ART_CACHE}
    DEPENDS ${source} ${KEYHOLE_ART_PARTS} ${CMAKE_SOURCE_DIR}/scripts/bake-art
    COMMENT "Baking ${name}"
    VERBATIM)
  list(APPEND baked ${KEYHOLE_BAKED_DIR}/${picture})
  list(APPEND baked_names ${picture})
endforeach()
add_custom_target(art ALL DEPENDS ${baked})
# A picture no source makes any more (a source renamed, or moved to JPEG) is removed, so the
# install, the package and the web page carry only what the game draws.
file(WRITE ${CMAKE_BINARY_DIR}/baked-art.txt "${baked_names}")
add_custom_command(TARGET art POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DBAKED_DIR=${KEYHOLE_BAKED_DIR} -DLIST=${CMAKE_BINARY_DIR}/baked-art.txt
          -P ${CMAKE_SOURCE_DIR}/scripts/PruneBakedArt.cmake
  VERBATIM)

# The installed content holds the baked pictures in place of their sources.
install(DIRECTORY ${KEYHOLE_BAKED_DIR}/ DESTINATION share/keyhole/content)
