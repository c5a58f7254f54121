# Install layout and the Debian package. The programs find their content at
# bin/../share/keyhole/content (engine/content/ContentLocator), so these paths stay fixed.
# The game and its content checker; the other programs are for developers working in a build.
install(TARGETS keyhole keyhole-check RUNTIME DESTINATION bin)
# The voice clips are made into content/assets/voices/ by the `voices` target (part of `all`).
# The art's SVG sources stay behind: the game draws their baked pictures (scripts/Art.cmake).
install(DIRECTORY ${KEYHOLE_CONTENT_DIR}/ DESTINATION share/keyhole/content
  REGEX "/art/.*\\.svg(part)?$" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/keyhole.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/keyhole.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/keyhole)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keyhole)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Escape-room detective adventure")
set(CPACK_PACKAGE_CONTACT "Keyhole developers <keyhole@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Libraries from what the programs link (dpkg-shlibdeps); the font is opened by path at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
