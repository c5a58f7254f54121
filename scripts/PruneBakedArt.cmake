# cmake -DBAKED_DIR=DIR -DLIST=FILE -P PruneBakedArt.cmake: removes the pictures under DIR/art that
# are not named in FILE (the bake's outputs, relative to DIR, as a CMake list).
file(READ ${LIST} keep)
file(GLOB_RECURSE present RELATIVE ${BAKED_DIR} ${BAKED_DIR}/art/*.png ${BAKED_DIR}/art/*.jpg)
foreach(picture ${present})
  list(FIND keep ${picture} at)
  if(at EQUAL -1)
    message(STATUS "Removing ${picture}: no source bakes it")
    file(REMOVE ${BAKED_DIR}/${picture})
  endif()
endforeach()
