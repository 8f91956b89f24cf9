# Installation as desktop programs are installed, and the Debian package of it (CPack).
#   cmake --install build/release --prefix /usr/local
#   cpack --config build/release/CPackConfig.cmake -B build/release/package   (sncurve_*.deb)
# sncurve and snfit go to bin/, the manual to share/sncurve/help/ (gui/CMakeLists.txt), the menu
# entry, its icon and the manual page of snfit to their places under share/.
include(GNUInstallDirs)

install(FILES "${PROJECT_SOURCE_DIR}/packaging/sncurve.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/sncurve.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The manual page of snfit, written from the README's section on the batch command line.
set(sn_man_page "${PROJECT_BINARY_DIR}/snfit.1")
add_custom_command(
  OUTPUT "${sn_man_page}"
  COMMAND "${CMAKE_COMMAND}" -DREADME=${PROJECT_SOURCE_DIR}/README.md
          -DOUTPUT=${sn_man_page} -DVERSION=${PROJECT_VERSION}
          -P "${PROJECT_SOURCE_DIR}/cmake/SnfitManPage.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/cmake/SnfitManPage.cmake"
  COMMENT "Writing the manual page of snfit")
add_custom_target(sn_man_page ALL DEPENDS "${sn_man_page}")
install(FILES "${sn_man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sncurve)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "sncurve developers <sncurve@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "S-N curve analysis of constant-amplitude fatigue tests")
set(CPACK_PACKAGE_DESCRIPTION
    "Fits S-N curves (linear, curve, bilinear and hyperbola models) to fatigue test results, \
draws the S-N diagram with P-S-N curves and saves results files, metafiles and bitmaps. \
sncurve is the desktop program, snfit the batch command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The shared libraries (Qt 6, libUEMF, fontconfig, FreeType, the C++ runtime, and any library
# linked later) come from dpkg-shlibdeps; what is loaded at run time without being linked is
# named here: the fonts the diagram and the windows are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-ipafont-gothic, fonts-ipafont-mincho")
include(CPack)
