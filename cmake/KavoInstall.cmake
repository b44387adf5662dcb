# What a host needs, laid out as cmake/KavoInstallDirs.cmake says: the
# command-line host in bin/ with its man page, the plug-in module (its schema
# files and print template are compiled into it), the host library, the
# print framework and the PDF engine's module in the private library folder, the READMEs and samples in
# the documentation folder. Run paths are relative to each file, so an
# installed tree works from whatever prefix it was put in or moved to.
#
#   cmake --install build --prefix /opt/kavo
#   cd build && cpack -G DEB

set_target_properties(kavo-host PROPERTIES INSTALL_RPATH "$ORIGIN/${KAVO_BIN_TO_PRIVATE_LIBDIR}")
set_target_properties(kavoapi kavoprint2 kavoprint2_pdfengine kavoplugin_gewst2018 PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS kavo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kavoapi kavoprint2 kavoprint2_pdfengine kavoplugin_gewst2018 LIBRARY DESTINATION ${KAVO_INSTALL_PRIVATE_LIBDIR})
install(FILES host/README.md DESTINATION ${KAVO_INSTALL_DOCDIR} RENAME README.host.md)
install(FILES examples/README.md examples/gewst2018_zws.xml examples/gewst2018_nds.xml
  examples/gewst2018_zws_fehlerhaft.xml examples/gewst2018_zws_signiert.xml examples/kavo-host.settings
  DESTINATION ${KAVO_INSTALL_DOCDIR}/examples)
# The README of the installed host names the paths of this install, which
# only the install itself knows (a package is installed under /usr).
install(CODE "
  set(KAVO_HOST \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kavo-host\")
  set(KAVO_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${KAVO_INSTALL_DOCDIR}\")
  set(KAVO_LIBDIR \"\${CMAKE_INSTALL_PREFIX}/${KAVO_INSTALL_PRIVATE_LIBDIR}\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${KAVO_DOCDIR}/README.md\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/README.installed.md.in\" \"\$ENV{DESTDIR}\${KAVO_DOCDIR}/README.md\"
    @ONLY)
")

# The man page is made from "kavo-host --help" and "--version" of the build.
if(NOT KAVO_FUZZ AND NOT KAVO_TSAN)
  find_program(KAVO_HELP2MAN help2man REQUIRED)
  find_program(KAVO_GZIP gzip REQUIRED)
  set(kavo_man ${PROJECT_BINARY_DIR}/man/kavo-host.1)
  add_custom_command(OUTPUT ${kavo_man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${KAVO_HELP2MAN} --no-info --section 1
      --name "check, convert and print GewSt 2018 declarations with the plug-in" --output ${kavo_man}
      $<TARGET_FILE:kavo-host>
    COMMAND ${KAVO_GZIP} -9nf ${kavo_man}
    DEPENDS kavo-host kavoplugin_gewst2018
    COMMENT "Making the man page of kavo-host"
    VERBATIM)
  add_custom_target(kavo_host_man ALL DEPENDS ${kavo_man}.gz)
  install(FILES ${kavo_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME ${KAVO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "kavo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Trade-tax declaration 2018 plug-in with its stand-in host and command-line host")
set(CPACK_PACKAGE_CONTACT "kavo developers <kavo@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries of the private folder are found through the run paths; they
# are this package's own, not dependencies on another.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${KAVO_INSTALL_PRIVATE_LIBDIR})
# The PDF engine embeds this font; without it every print fails.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
include(CPack)

# An install into a scratch prefix, and its kavo-host checking the sample with
# the plug-in it finds beside itself; then the Debian package: its
# dependencies, its layout, and its kavo-host run from the extracted files.
if(KAVO_BUILD_TESTS AND NOT KAVO_FUZZ)
  add_test(NAME Install.TheInstalledHostChecksTheSample
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DPREFIX=${PROJECT_BINARY_DIR}/install-test
      -DBINDIR=${CMAKE_INSTALL_BINDIR}
      -DSAMPLE=${PROJECT_SOURCE_DIR}/examples/gewst2018_zws.xml
      -P ${PROJECT_SOURCE_DIR}/cmake/InstallTest.cmake)
  set_tests_properties(Install.TheInstalledHostChecksTheSample PROPERTIES LABELS install RUN_SERIAL ON)
  add_test(NAME Install.ThePackageDependsOnItsFontAndKeepsItsLibrariesPrivate
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DCPACK=${CMAKE_CPACK_COMMAND}
      -DSCRATCH=${PROJECT_BINARY_DIR}/package-test
      -DPACKAGE=${KAVO_PACKAGE_NAME}
      -DPRIVATE_LIBDIR=usr/${KAVO_INSTALL_PRIVATE_LIBDIR}
      -DDOCDIR=usr/${KAVO_INSTALL_DOCDIR}
      -DMANDIR=usr/${CMAKE_INSTALL_MANDIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/PackageTest.cmake)
  set_tests_properties(Install.ThePackageDependsOnItsFontAndKeepsItsLibrariesPrivate PROPERTIES
    LABELS install RUN_SERIAL ON)
endif()
