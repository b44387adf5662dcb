# The rule set's constant tables are generated from the table files in
# tables/ by tools/gen_tables (defined in tools/CMakeLists.txt). Included from
# comp/CMakeLists.txt right after the kavo_20_2018 component, so that the
# generated source belongs to that target's directory.
file(GLOB kavo_20_2018_table_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tables/*.tsv)
set(kavo_20_2018_tables_cpp ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018/GenerierteTabellen.cpp)
add_custom_command(
  OUTPUT ${kavo_20_2018_tables_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018
  COMMAND gen_tables ${CMAKE_CURRENT_LIST_DIR}/tables ${kavo_20_2018_tables_cpp}
          kavo_20_2018 kavo_20_2018/GenerierteTabellen.h
  DEPENDS gen_tables ${kavo_20_2018_table_files}
  COMMENT "Generating the GewSt 2018 tables"
  VERBATIM)
target_sources(kavo_20_2018 PRIVATE ${kavo_20_2018_tables_cpp})
