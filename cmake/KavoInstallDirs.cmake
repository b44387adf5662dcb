# Where an install puts what: the command-line host in bin/; the plug-in
# module, the stand-in host library and its print framework in a private
# folder of their own (they are loaded by kavo-host and by each other only,
# never by the dynamic linker's search, and must not meet a real host library
# of the same name); the documentation under the package's name.
#
# The private folder lies in the multiarch library folder whenever the
# platform has one, for every prefix: the Debian package is made from the
# same build as `cmake --install`, so the layout cannot wait for the prefix.
set(KAVO_PACKAGE_NAME kavo-gewst2018)
set(kavo_libdir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT kavo_libdir MATCHES "/${CMAKE_LIBRARY_ARCHITECTURE}$")
  set(kavo_libdir ${kavo_libdir}/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(KAVO_INSTALL_PRIVATE_LIBDIR ${kavo_libdir}/${KAVO_PACKAGE_NAME} CACHE STRING
  "Folder (relative to the prefix) of the plug-in module and the host's libraries")
set(KAVO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KAVO_PACKAGE_NAME} CACHE STRING
  "Documentation folder (relative to the prefix)")
file(RELATIVE_PATH KAVO_BIN_TO_PRIVATE_LIBDIR
  /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KAVO_INSTALL_PRIVATE_LIBDIR})
