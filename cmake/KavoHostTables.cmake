# The tables kavo-host builds in, generated into its build folder: the field
# labels of the readable finding list and the base schemas of the stand-in host.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(kavo_field_labels ${CMAKE_CURRENT_BINARY_DIR}/kavo_host_generated/FieldLabels.inc)
add_custom_command(OUTPUT ${kavo_field_labels}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_feldtexte/gen_feldtexte.py
    ${PROJECT_SOURCE_DIR}/comp/kavo_20_2018/tables/felder.tsv ${kavo_field_labels}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_feldtexte/gen_feldtexte.py
    ${PROJECT_SOURCE_DIR}/comp/kavo_20_2018/tables/felder.tsv
  VERBATIM)
target_sources(kavo_host_core PRIVATE ${kavo_field_labels})
# The base schemas the stand-in host carries (host/schema/basis), as the rows
# of a table of kavo-host.
file(GLOB kavo_base_schema_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/schema/basis/*.xsd)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kavo_base_schema_files})
set(kavo_base_schemas "// Generated from host/schema/basis; do not edit.\n")
foreach(file IN LISTS kavo_base_schema_files)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR length "${digits} / 2")
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  string(APPEND kavo_base_schemas "    {\"${name}\", std::string(\"${escaped}\", ${length})},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/kavo_host_generated/BaseSchemas.inc CONTENT "${kavo_base_schemas}")
target_include_directories(kavo_host_core PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kavo_host_generated)
