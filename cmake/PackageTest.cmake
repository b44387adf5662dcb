# Makes the Debian package of the build, checks what it declares and holds,
# and runs the kavo-host it carries from the extracted files (a check and a
# print).
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run_checked(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${SCRATCH})
file(GLOB debs ${SCRATCH}/${PACKAGE}_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package ${PACKAGE}_*.deb in ${SCRATCH}, found: ${debs}")
endif()

run_checked(dpkg-deb -f ${debs} Depends)
if(NOT out MATCHES "(^|, )fonts-liberation2(,|\n|$)")
  message(FATAL_ERROR "the package does not depend on fonts-liberation2: ${out}")
endif()
if(out MATCHES "kavo")
  message(FATAL_ERROR "the package depends on its own libraries: ${out}")
endif()

# The control part carries no ldconfig trigger: no library of the package is
# in the linker's search folders.
file(MAKE_DIRECTORY ${SCRATCH}/control)
run_checked(dpkg-deb -e ${debs} ${SCRATCH}/control)
foreach(script triggers postinst shlibs)
  if(EXISTS ${SCRATCH}/control/${script})
    file(READ ${SCRATCH}/control/${script} text)
    if(text MATCHES "ldconfig" OR script STREQUAL "shlibs")
      message(FATAL_ERROR "the package's ${script} makes its libraries public:\n${text}")
    endif()
  endif()
endforeach()

run_checked(dpkg-deb -c ${debs})
set(listing "${out}")
foreach(expected
    ./usr/bin/kavo-host
    ./${PRIVATE_LIBDIR}/libkavoplugin_gewst2018.so
    ./${PRIVATE_LIBDIR}/libkavoapi.so
    ./${PRIVATE_LIBDIR}/libkavoprint2.so
    ./${PRIVATE_LIBDIR}/libkavoprint2_pdfengine.so
    ./${DOCDIR}/README.md
    ./${DOCDIR}/README.host.md
    ./${DOCDIR}/examples/gewst2018_zws.xml
    ./${MANDIR}/man1/kavo-host.1.gz)
  string(FIND "${listing}" " ${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${expected}:\n${listing}")
  endif()
endforeach()
string(REGEX MATCHALL " \\./usr/lib/[^/\n]*\\.so[^\n]*" public "${listing}")
string(REGEX MATCHALL " \\./usr/lib/[^/\n]*/[^/\n]*\\.so[^\n]*" multiarch "${listing}")
if(public OR multiarch)
  message(FATAL_ERROR "the package puts libraries into a public library folder: ${public} ${multiarch}")
endif()

set(root ${SCRATCH}/root)
run_checked(dpkg-deb -x ${debs} ${root})
file(READ ${root}/${DOCDIR}/README.md readme)
if(readme MATCHES "build/" OR NOT readme MATCHES "/usr/bin/kavo-host check /${DOCDIR}/examples/")
  message(FATAL_ERROR "the installed README does not speak of the installed paths:\n${readme}")
endif()
run_checked(${root}/usr/bin/kavo-host --version)
if(NOT out MATCHES "^kavo-host [0-9.]+\nPlug-in module: ${root}/${PRIVATE_LIBDIR}/libkavoplugin_gewst2018.so\n")
  message(FATAL_ERROR "unexpected --version of the packaged kavo-host:\n${out}")
endif()
run_checked(${root}/usr/bin/kavo-host check ${root}/${DOCDIR}/examples/gewst2018_zws.xml)
if(NOT out MATCHES "<Erfolg/>" OR NOT out MATCHES "Result code: 0")
  message(FATAL_ERROR "unexpected output of the packaged kavo-host:\n${out}")
endif()
# The print opens the PDF engine's module from the package's private folder.
run_checked(${root}/usr/bin/kavo-host print -o ${SCRATCH}/erkl.pdf ${root}/${DOCDIR}/examples/gewst2018_zws.xml)
file(READ ${SCRATCH}/erkl.pdf pdf LIMIT 5)
if(NOT out MATCHES "Written: ${SCRATCH}/erkl.pdf\nResult code: 0\n" OR NOT pdf MATCHES "^%PDF-")
  message(FATAL_ERROR "unexpected print of the packaged kavo-host:\n${out}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "the package holds what it should and its kavo-host checked the sample")
