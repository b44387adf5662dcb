# What a host needs, laid out as GNUInstallDirs says: the command-line host in
# bin/, the plug-in module (its schema files and print template are compiled
# into it) beside the host library and the print framework in lib/, the
# READMEs in the documentation folder. Run paths are relative to each file,
# so an installed tree works from whatever prefix it was put in or moved to.
#
#   cmake --install build --prefix /opt/kavo
#   cpack --config build/CPackConfig.cmake -G DEB

file(RELATIVE_PATH kavo_bin_to_lib
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set_target_properties(kavo-host PROPERTIES INSTALL_RPATH "$ORIGIN/${kavo_bin_to_lib}")
set_target_properties(kavoapi kavoprint2 kavoplugin_gewst2018 PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS kavo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kavoapi kavoprint2 kavoplugin_gewst2018 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES host/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.host.md)
install(FILES examples/gewst2018_zws.xml examples/gewst2018_nds.xml DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME kavo-gewst2018)
set(CPACK_PACKAGE_VENDOR "kavo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Trade-tax declaration 2018 plug-in with its stand-in host and command-line host")
set(CPACK_PACKAGE_CONTACT "kavo developers <kavo@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
include(CPack)

# An install into a scratch prefix, and its kavo-host checking the sample with
# the plug-in it finds beside itself.
if(KAVO_BUILD_TESTS AND NOT KAVO_FUZZ)
  add_test(NAME Install.TheInstalledHostChecksTheSample
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DPREFIX=${PROJECT_BINARY_DIR}/install-test
      -DBINDIR=${CMAKE_INSTALL_BINDIR}
      -DSAMPLE=${PROJECT_SOURCE_DIR}/examples/gewst2018_zws.xml
      -P ${PROJECT_SOURCE_DIR}/cmake/InstallTest.cmake)
  set_tests_properties(Install.TheInstalledHostChecksTheSample PROPERTIES LABELS install RUN_SERIAL ON)
endif()
