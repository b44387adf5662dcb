# Helpers that give every component the same shape: a static library from the
# sources of its folder, a header check, a test executable with its CTest label
# and an optional benchmark executable.

# kavo_include_root(<target> <dir> <path>)
# Gives the target an include root of its own in the build tree that holds
# only <dir>, under <path> ("tamrinrules/meta" for "tamrinrules/meta/X.h").
# A consumer sees the headers of the targets it links and nothing else: an
# include of a folder that is not linked fails to compile.
function(kavo_include_root target dir path)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${path})
    file(CREATE_LINK ${dir} ${root}/${path} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kavo_component(<target> DIR <dir> [EXCLUDE <subdir>...] [DEPS <lib>...]
#                [PRIVATE_DEPS <lib>...])
# Sources are all .cpp files below DIR except those in tests/ and bench/ folders
# and in the excluded subfolders (which belong to other targets). DEPS are
# what the component's headers include (passed on to its users),
# PRIVATE_DEPS what only its sources use. Its headers are included by their
# path below comp/.
function(kavo_component target)
  cmake_parse_arguments(K "" "DIR" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${K_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(tests|bench)/")
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${K_DIR}/${ex}/")
  endforeach()
  add_library(${target} STATIC ${srcs})
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/comp ${K_DIR})
  kavo_include_root(${target} ${K_DIR} ${path})
  target_link_libraries(${target} PUBLIC ${K_DEPS} PRIVATE ${K_PRIVATE_DEPS})
  kavo_header_check(${target} DIR ${K_DIR} EXCLUDE ${K_EXCLUDE})
endfunction()

# Compiles one translation unit per public header, so that every header
# includes what it needs.
function(kavo_header_check target)
  if(NOT KAVO_HEADER_CHECK)
    return()
  endif()
  cmake_parse_arguments(K "" "DIR" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${K_DIR}/*.h)
  list(FILTER hdrs EXCLUDE REGEX "/(tests|bench)/")
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER hdrs EXCLUDE REGEX "^${K_DIR}/${ex}/")
  endforeach()
  if(NOT hdrs)
    return()
  endif()
  set(tus)
  foreach(h IN LISTS hdrs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(tu ${CMAKE_CURRENT_BINARY_DIR}/headercheck/${id}.cpp)
    set(content "#include \"${h}\"\n")
    if(EXISTS ${tu})
      file(READ ${tu} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL content)
      file(WRITE ${tu} "${content}")
    endif()
    list(APPEND tus ${tu})
  endforeach()
  add_library(${target}_headercheck OBJECT ${tus})
  target_link_libraries(${target}_headercheck PRIVATE ${target})
endfunction()

# kavo_tests(<label> DIR <dir> LIBS <lib>...)
# One GoogleTest executable from DIR/*.cpp (recursively), registered with CTest
# under the label.
function(kavo_tests label)
  if(NOT KAVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${K_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe ${label}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${K_LIBS} kavo_testsupport GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE KAVO_TEST_DATA_DIR="${K_DIR}/data")
  gtest_discover_tests(${exe}
    PROPERTIES LABELS ${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# kavo_benchmarks(<name> DIR <dir> LIBS <lib>...)
function(kavo_benchmarks name)
  if(NOT KAVO_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(K "" "DIR" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${K_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_bench ${srcs})
  target_link_libraries(${name}_bench PRIVATE ${K_LIBS} benchmark::benchmark_main)
endfunction()
