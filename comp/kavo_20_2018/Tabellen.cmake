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

# The dispatch tables, the declarations of the rule members and the rule
# functions come from the rule tables and the rule source (rules/*.regeln, with
# the lists they share in rules/*.listen) by tools/gen_regeln: one generated
# source per rule-source file. The declarations are a fragment included by
# R_kavo_20_2018.h, so the generated folder is an include root of the rule set.
file(GLOB kavo_20_2018_regel_quellen CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/rules/*.regeln)
file(GLOB kavo_20_2018_regel_listen CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/rules/*.listen)
set(kavo_20_2018_regeln_cpp ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018/GenerierteRegeln.cpp)
set(kavo_20_2018_regeln_inc ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018/R_kavo_20_2018_Regeln.inc)
set(kavo_20_2018_regel_funktionen)
foreach(quelle ${kavo_20_2018_regel_quellen})
  get_filename_component(stamm ${quelle} NAME_WE)
  list(APPEND kavo_20_2018_regel_funktionen ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018/Regeln_${stamm}.cpp)
endforeach()
add_custom_command(
  OUTPUT ${kavo_20_2018_regeln_cpp} ${kavo_20_2018_regeln_inc} ${kavo_20_2018_regel_funktionen}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018
  COMMAND gen_regeln ${CMAKE_CURRENT_LIST_DIR}/tables ${CMAKE_CURRENT_LIST_DIR}/rules
          ${kavo_20_2018_regeln_cpp} ${kavo_20_2018_regeln_inc} ${CMAKE_CURRENT_BINARY_DIR}/kavo_20_2018
          kavo_20_2018 R_kavo_20_2018 kavo_20_2018/R_kavo_20_2018.h
  DEPENDS gen_regeln ${kavo_20_2018_table_files} ${kavo_20_2018_regel_quellen} ${kavo_20_2018_regel_listen}
  COMMENT "Generating the GewSt 2018 rule tables and rule functions"
  VERBATIM)
# A target of its own, so that everything that includes the dispatcher's
# header (the header check, the tests) waits for the fragment.
add_custom_target(kavo_20_2018_regeln DEPENDS ${kavo_20_2018_regeln_cpp} ${kavo_20_2018_regeln_inc})
target_sources(kavo_20_2018 PRIVATE ${kavo_20_2018_regeln_cpp} ${kavo_20_2018_regel_funktionen})
target_include_directories(kavo_20_2018 PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(kavo_20_2018 kavo_20_2018_regeln)
if(TARGET kavo_20_2018_headercheck)
  add_dependencies(kavo_20_2018_headercheck kavo_20_2018_regeln)
endif()
