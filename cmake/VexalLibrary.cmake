# vexal_library(name folder deps...): a static library from every source in
# the folder (not its subfolders' tests), with the folder's parent on the
# include path so code includes "engine/formula.h", "core/document.h".
function(vexal_library name folder)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# vexal_tests(folder lib): one test program for the folder, made of every
# test_*.cpp and support_*.cpp in it, so a new test file is picked up
# without edits. Its tests carry the folder's name as their label; the
# stress tests (names with "Million") carry the label "slow" instead, so a
# run by folder leaves them out (the sanitizer run of test.sh does) and
# "ctest -L slow" runs them alone. Tests that draw pages in a browser
# (names with "Browser") carry the label "browser", so they run once and
# never in the sanitizer run. (A test's labels cannot be a list here: test
# discovery splits it.)
function(vexal_tests folder lib)
  file(GLOB _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/test_*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support_*.cpp)
  set(_target ${folder}_tests)
  add_executable(${_target} ${_sources})
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${_target} PRIVATE ${lib} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${_target} PRIVATE
    VEXAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VEXAL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  target_precompile_headers(${_target} PRIVATE <gtest/gtest.h> <QString> <QStringList>)
  # tests_<folder> builds the folder's tests and the label selects them,
  # so a build such as the sanitizer one can take some folders only.
  add_custom_target(tests_${folder})
  add_dependencies(tests_${folder} ${_target})
  gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    TEST_FILTER "-*Million*:*Browser*" TEST_LIST ${_target}_quick
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${folder})
  gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    TEST_FILTER "*Million*" TEST_LIST ${_target}_slow
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS slow)
  gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    TEST_FILTER "*Browser*" TEST_LIST ${_target}_browser
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS browser)
endfunction()
