# Installation as desktop programs are installed, and the Debian package of it (CPack), from a
# Release build (README, "Installing"; scripts/package-check.sh builds and checks it so):
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSN_BUILD_TESTS=OFF
#   cmake --build build/release && cmake --install build/release --prefix /usr/local
#   cd build/release && cpack -G DEB                                          (sncurve_*.deb)
# sncurve and snfit go to bin/, the manual to share/sncurve/help/ (gui/CMakeLists.txt), the menu
# entry, its icon and the manual page of snfit to their places under share/, the copyright file
# and the changelog to share/doc/sncurve/.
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

# The copyright file and the changelog (gzip -9n: the same bytes on every build), where Debian
# keeps them for each package.
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
set(sn_changelog "${PROJECT_BINARY_DIR}/changelog.gz")
add_custom_command(
  OUTPUT "${sn_changelog}"
  COMMAND gzip -9n -c "${PROJECT_SOURCE_DIR}/packaging/changelog" > "${sn_changelog}"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog"
  COMMENT "Compressing the changelog")
add_custom_target(sn_changelog ALL DEPENDS "${sn_changelog}")
install(FILES "${sn_changelog}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sncurve)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The maintainer: the project, with a placeholder address (example.invalid reaches no one) until
# the project names a real contact.
set(CPACK_PACKAGE_CONTACT "sncurve project <maintainer-placeholder@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "S-N curve analysis of constant-amplitude fatigue tests")
set(CPACK_PACKAGE_DESCRIPTION
    "Fits S-N curves (linear, curve, bilinear and hyperbola models) to fatigue test results, \
draws the S-N diagram with P-S-N curves and saves results files, metafiles and bitmaps. \
sncurve is the desktop program, snfit the batch command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs go in without their symbol tables (a Release build carries no debug information).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The shared libraries (Qt 6, libUEMF, fontconfig, FreeType, the C++ runtime, and any library
# linked later) come from dpkg-shlibdeps; what is loaded at run time without being linked is
# named here: the fonts the diagram and the windows are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-ipafont-gothic, fonts-ipafont-mincho")
include(CPack)
