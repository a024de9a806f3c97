# One gtest executable per source folder, labelled with the folder's name.
find_package(GTest REQUIRED)
include(GoogleTest)

# qb_test_compile_settings(<target> [<header>...]): how test code is compiled. Test code runs
# each case once, so it is optimised for debugging (-Og) rather than speed: at -O2 the optimiser
# and the debug-info tracking spent more time on GoogleTest's macro expansions than everything
# else in the build, while the code under test keeps its own flags. GoogleTest and the given
# headers are precompiled. The sanitizers and warnings stay as for all code.
function(qb_test_compile_settings target)
  target_compile_options(${target} PRIVATE "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Og>")
  qb_precompile_headers(${target} <gtest/gtest.h> ${ARGN})
endfunction()

# qb_add_test_folder(NAME <exe> LABEL <label> SOURCES ... LIBRARIES ... [ENVIRONMENT VAR=value ...]
#                    [PRECOMPILE_HEADERS <header>...])
# Every test gets QB_SOURCE_DIR and QB_BINARY_DIR; ENVIRONMENT adds variables for this folder.
# PRECOMPILE_HEADERS names heavy headers most of the folder's sources include (GoogleTest's
# always is), e.g. ${QB_PCH_QT_WIDGETS}.
function(qb_add_test_folder)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;LIBRARIES;ENVIRONMENT;PRECOMPILE_HEADERS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  qb_test_compile_settings(${ARG_NAME} ${ARG_PRECOMPILE_HEADERS})
  gtest_discover_tests(${ARG_NAME}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)

  # gtest_discover_tests splits every list it is given, so a list of variables cannot travel
  # through its PROPERTIES: set them on the discovered tests from a file ctest includes next.
  set(environment "QB_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QB_BINARY_DIR=${CMAKE_BINARY_DIR}" ${ARG_ENVIRONMENT})
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_environment.cmake")
  file(WRITE "${environment_file}"
    "if(${ARG_NAME}_TESTS)\n"
    "  set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()
