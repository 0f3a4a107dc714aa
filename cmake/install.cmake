# `cmake --install` and `make install PREFIX=...`: the program in bin/, the
# content in share/kerbside/ (which an installed kerbside finds beside its
# own binary, see app/install_paths.h), the desktop entry and the icon at
# every size tools/icon/make_icon.py draws. `make package` turns the same
# into a .deb with CPack.

include(GNUInstallDirs)

install(TARGETS kerbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside
        PATTERN "demo.txt" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/kerbside.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB KB_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/icons/kerbside-*.png)
foreach(icon ${KB_ICONS})
  string(REGEX MATCH "kerbside-([0-9]+)\\.png$" _ ${icon})
  set(side ${CMAKE_MATCH_1})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps RENAME kerbside.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VENDOR "Kerbside")
set(CPACK_PACKAGE_CONTACT "Kerbside developers <kerbside@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small city-driving game: garage, free ride, missions and fuel")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kerbside)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; the font the
# window writes with and the OpenGL driver it draws through are files it
# opens at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A car-driving game in a small city: buy, tune and paint cars in the garage,\n drive freely or play five story missions; with gamepad, keyboard and mouse.")
set(CPACK_STRIP_FILES ON)
include(CPack)
