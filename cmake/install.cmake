# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it:
#   bin/tinttown                               the program
#   lib/tinttown/                              its folder libraries and the desktop runtime
#   share/tinttown/resources/                  scenes, templates, generated art and sounds
#   share/applications/tinttown.desktop, share/icons/hicolor/256x256/apps/tinttown.png
#   share/man/man6/tinttown.6.gz               made from the program's own --help
#   share/doc/tinttown/                        licence, notices, changelog, README
# Every path the program follows is relative to itself (the run path and the resource root), so
# the tree works wherever it is copied. The libraries install themselves (tinttown_library).
include(GNUInstallDirs)
install(TARGETS tinttown RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TINTTOWN_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tinttown/resources
        PATTERN "*.tmp[0-9]*" EXCLUDE)

configure_file(${CMAKE_CURRENT_LIST_DIR}/tinttown.desktop.in ${PROJECT_BINARY_DIR}/tinttown.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tinttown.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TINTTOWN_RESOURCES_DIR}/Icons/Tinttown.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME tinttown.png)

set(man_page ${PROJECT_BINARY_DIR}/man/tinttown.6)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tinttown> -DOUT=${man_page} -P ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
  DEPENDS tinttown ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
  COMMENT "Writing the manual page from tinttown --help"
  VERBATIM)
add_custom_target(tinttown_man ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian keeps a package's licence in doc/<package>/copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICES.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tinttown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tinttown developers")
set(CPACK_PACKAGE_CONTACT "The Tinttown developers <tinttown@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual house-makeover game with an idle city")
set(CPACK_PACKAGE_DESCRIPTION "Paint, dress and texture every part of a house, pay for it in coins, and send\nthe finished house to a street whose vaults fill with coins over time.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps (it finds the private ones through their run
# path). Not linked but needed: the font, read from its package, and the GL library that libepoxy
# opens when the window starts (with a driver, recommended).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
