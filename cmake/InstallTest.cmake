# Installs the build into a fresh prefix, moves that prefix elsewhere (the run
# paths must not point back into the build) and runs the installed host: a
# check and a print.
file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-moved)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
file(RENAME ${PREFIX} ${PREFIX}-moved)
execute_process(COMMAND ${PREFIX}-moved/${BINDIR}/kavo-host check ${SAMPLE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE ${PREFIX}-moved)
  message(FATAL_ERROR "installed kavo-host check exited ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "<Erfolg/>" OR NOT out MATCHES "Result code: 0")
  file(REMOVE_RECURSE ${PREFIX}-moved)
  message(FATAL_ERROR "unexpected output of the installed kavo-host:\n${out}\n${err}")
endif()
# The print opens the PDF engine's module from the moved private folder.
set(pdf ${PREFIX}-moved/erkl.pdf)
execute_process(COMMAND ${PREFIX}-moved/${BINDIR}/kavo-host print -o ${pdf} ${SAMPLE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(start "")
if(EXISTS ${pdf})
  file(READ ${pdf} start LIMIT 5)
endif()
file(REMOVE_RECURSE ${PREFIX}-moved)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Written: ${pdf}\nResult code: 0\n" OR NOT start MATCHES "^%PDF-")
  message(FATAL_ERROR "installed kavo-host print exited ${rc}\n${out}\n${err}")
endif()
message(STATUS "installed kavo-host checked and printed the sample")
