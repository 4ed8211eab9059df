# Installation as a desktop program (cmake --install, and the .deb CPack
# builds from the same rules):
#   bin/quillon
#   share/quillon/help/*.html, share/quillon/examples/...
#   share/applications/quillon.desktop            the menu entry and the files it opens
#   share/mime/packages/quillon.xml               the kinds of file it reads, by extension
#   share/icons/hicolor/{scalable,48x48,128x128,256x256}/apps/quillon.{svg,png}
# The help is compiled into the program too; the installed copy is for reading
# outside it. Nothing the program runs on needs to sit beside it.
include(GNUInstallDirs)

set(QUILLON_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLON_HELP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon/help)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon/examples)
install(FILES ${QUILLON_PACKAGING_DIR}/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLON_PACKAGING_DIR}/quillon.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QUILLON_PACKAGING_DIR}/icons/quillon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Bitmap icons for desktops that do not draw SVG, rendered from the SVG when
# the program is built.
find_program(QUILLON_RSVG_CONVERT rsvg-convert)
if(QUILLON_RSVG_CONVERT)
  set(_icons)
  foreach(size 48 128 256)
    set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quillon.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${QUILLON_RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${QUILLON_PACKAGING_DIR}/icons/quillon.svg
      DEPENDS ${QUILLON_PACKAGING_DIR}/icons/quillon.svg VERBATIM)
    list(APPEND _icons ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(quillon_icons DEPENDS ${_icons})
  add_dependencies(quillon quillon_icons)
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed (scripts/bootstrap installs it)")
endif()

# The Debian package: `cpack -G DEB` in the build folder, after the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillon developers <quillon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "charts of groundwater model outputs")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillon draws interactive charts of the files that groundwater flow, transport and\n"
  "calibration programs write: listings, binary head, budget and concentration arrays,\n"
  "observation outputs, calibration data-exchange files and water-chemistry tables.\n"
  "Charts can be zoomed, formatted, printed and saved as images, and the data behind\n"
  "them as text; a batch command line runs every window without a display.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_LICENSE GPL-3.0-or-later)
# The libraries it links (Qt 6, QCustomPlot, libUEMF, ...) as dpkg-shlibdeps
# finds them; the fonts the charts are measured with and the desktop's
# databases of file kinds and icons as recommendations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
