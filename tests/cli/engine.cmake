# vexal-calc --engine: one line per expression, the result or "error: " and
# the message; each expression gets a fresh engine.
add_test(NAME cli_engine_results
  COMMAND $<TARGET_FILE:vexal-calc> --engine "1 + 2 * 3" "5 - -3" "'it''s' @ #33" "MAX(2; 7)")
set_tests_properties(cli_engine_results PROPERTIES
  PASS_REGULAR_EXPRESSION "^7\nerror: Syntax error\nit's!\n7\n$")

add_test(NAME cli_engine_errors
  COMMAND $<TARGET_FILE:vexal-calc> --engine "foo" "1/0" "'a' - 1" "(1")
set_tests_properties(cli_engine_errors PROPERTIES
  PASS_REGULAR_EXPRESSION "^error: Unknown identifier 'foo'\nerror: Division by zero\nerror: 'a' is not a valid number\nerror: \"\\)\" expected\n$")

add_test(NAME cli_engine_fresh_engine_each
  COMMAND $<TARGET_FILE:vexal-calc> --engine "BLOCK(DEFINE('a', 1), $a)" "$a")
set_tests_properties(cli_engine_fresh_engine_each PROPERTIES
  PASS_REGULAR_EXPRESSION "^1\nerror: Variable a does not exists\n$")

add_test(NAME cli_engine_needs_an_expression COMMAND $<TARGET_FILE:vexal-calc> --engine)
set_tests_properties(cli_engine_needs_an_expression PROPERTIES WILL_FAIL TRUE)
