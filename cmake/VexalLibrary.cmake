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

# vexal_tests(folder lib): one test program per test_*.cpp in the folder, so a
# failing build of one file does not hold back the others. The tests carry
# the folder's name as their label.
function(vexal_tests folder lib)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/test_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support_*.cpp)
  # The folder's support files are compiled once and their objects linked
  # into each of its test programs.
  set(_common tests_${folder}_common)
  add_library(${_common} INTERFACE)
  target_include_directories(${_common} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${_common} INTERFACE ${lib} GTest::gtest)
  target_compile_definitions(${_common} INTERFACE
    VEXAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VEXAL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(_support)
    add_library(tests_${folder}_support OBJECT ${_support})
    target_link_libraries(tests_${folder}_support PUBLIC ${_common})
  endif()
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_target ${folder}_${_n})
    add_executable(${_target} ${_t})
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${_target} PRIVATE ${_common} GTest::gtest_main)
    if(_support)
      target_link_libraries(${_target} PRIVATE tests_${folder}_support)
    endif()
    # tests_<folder> builds the folder's tests and the label selects them,
    # so a build such as the sanitizer one can take some folders only.
    if(NOT TARGET tests_${folder})
      add_custom_target(tests_${folder})
    endif()
    add_dependencies(tests_${folder} ${_target})
    gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${folder})
  endforeach()
endfunction()
