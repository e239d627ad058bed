# Headers that nearly every source of the engine and the core includes,
# compiled once for each of the two (vexal_precompile). Their many batches
# gain more than the precompiled file costs to make; the window's libraries,
# with few batches, would not. tools/check_includes.sh builds without them,
# and without unity batches, so a source that lacks an include of its own
# still fails there.
set(VEXAL_PCH_CORE
  <QString> <QStringList> <QList> <QHash> <QMap> <QDate> <QDateTime> <QFile>
  <QDir> <QFileInfo> <QRegularExpression> <QTextStream> <QVariant>
  <algorithm> <cmath> <functional> <memory> <optional> <string> <utility> <vector>)

function(vexal_precompile name)
  if(VEXAL_PCH)
    target_precompile_headers(${name} PRIVATE ${VEXAL_PCH_CORE})
  endif()
endfunction()

# vexal_include_root(target folder): puts the folder (below src/) on the
# target's include path by itself, so code includes "core/calc/document.h"
# and sees no other folder of src/. The folder is linked into a folder of
# the target's own in the build tree, which is what the include path names.
function(vexal_include_root target folder scope)
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${folder})
  set(_root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(_parent ${_root}/${_rel} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${_root}/${_rel} SYMBOLIC)
  target_include_directories(${target} ${scope} ${_root})
endfunction()

# vexal_library(name folder deps...): a static library from every source in
# the folder. Its include path is its own folder (code includes
# "engine/formula.h", "core/calc/document.h") plus those of the libraries it
# links, so a source that includes a header of a library it does not link
# fails to build.
function(vexal_library name folder)
  file(GLOB _sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  add_library(${name} STATIC ${_sources})
  vexal_include_root(${name} ${folder} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# vexal_tests(folder lib [PER_CASE]): one test program for the folder, made
# of every test_*.cpp and support_*.cpp in it, so a new test file is picked
# up without edits. After each build it lists its tests and registers one
# CTest test per suite (cmake/VexalGTestSuites.cmake), so the cases of a
# suite share one process; PER_CASE registers one test per case instead (the
# window tests, whose cases each build a window). The tests carry the
# folder's name as their label; the stress tests (names with "Million")
# carry the label "slow" instead, so a run by folder leaves them out (the
# sanitizer run of test.sh does) and "ctest -L slow" runs them alone. Tests
# that draw pages in a browser (names with "Browser") carry the label
# "browser", so they run once and never in the sanitizer run.
function(vexal_tests folder lib)
  cmake_parse_arguments(_arg "PER_CASE" "" "" ${ARGN})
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
  # The tests' own code is mostly GoogleTest's macros: -O1 compiles it in
  # three quarters of the time and keeps the warnings that need the
  # optimiser's analysis. The libraries under test keep the build's level.
  target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  # In the sanitizer tree the tests keep both sanitizers but not the fuzzer's
  # coverage, which only the fuzz targets read.
  if(VEXAL_SANITIZE OR VEXAL_BUILD_FUZZ)
    target_compile_options(${_target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # tests_<folder> builds the folder's tests and the label selects them,
  # so a build such as the sanitizer one can take some folders only.
  add_custom_target(tests_${folder})
  add_dependencies(tests_${folder} ${_target})

  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${_target}_suites.cmake)
  add_custom_command(TARGET ${_target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${_target}> -D OUT=${_list}
      -D LABEL=${folder} -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D PER_CASE=${_arg_PER_CASE}
      -P ${CMAKE_SOURCE_DIR}/cmake/VexalGTestSuites.cmake
    VERBATIM)
  # CTest reads the list when it runs; before the first build there is none.
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_target}_include.cmake)
  file(WRITE ${_include}
    "if(EXISTS \"${_list}\")\n"
    "  include(\"${_list}\")\n"
    "else()\n"
    "  add_test(${_target}_NOT_BUILT ${_target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
