# cmake --install into a prefix with a blank in it, made read-only: the
# installed programs run from there and write only under the XDG folders.
add_test(NAME install.ReadOnlyPrefix
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install.ReadOnlyPrefix PROPERTIES TIMEOUT 120)
# It needs the window's program too, so it is labelled "app" (after the
# "cli" labels are given, in tests/CMakeLists.txt): the sanitizer run, which
# builds only the calculator, leaves it out.
