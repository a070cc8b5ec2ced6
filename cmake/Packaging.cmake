# Installation into the usual freedesktop places, and a Debian package made by CPack.
include(GNUInstallDirs)

install(TARGETS orvelan orvelan-table orvelan-measure RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The planner module, loaded on first use; it brings in Qt Charts (found by dpkg-shlibdeps).
install(TARGETS orvelan_planner LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvelan)

# Man pages, made at build time from each program's --help and --version, gzipped as Debian
# keeps them.
option(ORVELAN_MAN_PAGES "Make and install man pages with help2man" ON)
if(ORVELAN_MAN_PAGES)
  find_program(HELP2MAN help2man REQUIRED)
  set(man_pages)
  foreach(program IN ITEMS orvelan orvelan-table orvelan-measure)
    if(program STREQUAL "orvelan")
      set(summary "atmospheric dispersion and wedge-prism calculator for planetary imaging")
    elseif(program STREQUAL "orvelan-measure")
      set(summary "colour offsets of a planet measured in SER, FITS, PNG and TIFF captures")
    else()
      set(summary "atmospheric dispersion and wedge-prism figures over a range of altitudes")
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    # What --help leaves out, in the page's own sections.
    set(include)
    set(details ${PROJECT_SOURCE_DIR}/man/${program}.h2m)
    if(EXISTS ${details})
      set(include --include=${details})
    else()
      set(details)
    endif()
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              ${HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${summary}
              ${include} --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${details}
      COMMENT "Man page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The menu entry and the type of setup files, with the type's name and the setups' file name
# ending filled in from their one place (the top CMakeLists.txt).
configure_file(data/orvelan.desktop ${CMAKE_BINARY_DIR}/data/orvelan.desktop @ONLY)
configure_file(data/orvelan-setup.xml ${CMAKE_BINARY_DIR}/data/orvelan-setup.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/orvelan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/orvelan-setup.xml RENAME orvelan.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/icons/orvelan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/icons/orvelan-256.png RENAME orvelan.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# Debian keeps a package's licence as /usr/share/doc/<package>/copyright, and its README and
# changelog beside it, gzipped (made at build time).
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvelan RENAME copyright)
set(doc_files)
foreach(doc IN ITEMS README.md data/changelog)
  get_filename_component(name ${doc} NAME)
  set(gzipped ${CMAKE_BINARY_DIR}/doc/${name}.gz)
  add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${doc} ${CMAKE_BINARY_DIR}/doc/${name}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${doc}
    COMMENT "Gzipped ${name} for the package"
    VERBATIM)
  list(APPEND doc_files ${gzipped})
endforeach()
add_custom_target(doc_files ALL DEPENDS ${doc_files})
install(FILES ${doc_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvelan)
# The guide the README links to, as docs/guide beside it, and the pictures its pages show.
install(DIRECTORY docs/guide DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvelan/docs)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvelan/docs
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg" PATTERN "guide" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelan)
set(CPACK_PACKAGE_VERSION ${ORVELAN_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvelan authors")
set(CPACK_PACKAGE_CONTACT "The Orvelan authors <orvelan@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvelan works out how far the atmosphere pulls apart the red, green and blue images of a planet, and how much a thin glass wedge in front of the camera sensor takes back.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs go in without their symbols (the debug information of a RelWithDebInfo build
# is many times the size of the code).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.invalid/orvelan")
# The Qt libraries and cfitsio are found by dpkg-shlibdeps; the xcb platform plugin, Qt's
# image format plugins (TIFF captures), Qt's translations and the picture font are loaded at run
# time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-ipafont-gothic, liberfa1, libcfitsio10, tzdata")
include(CPack)
