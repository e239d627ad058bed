# vexal-calc --engine with the control forms and the keyword block syntax;
# each expression gets a fresh engine, so loop variables are defined first.
add_test(NAME cli_engine_control_forms
  COMMAND $<TARGET_FILE:vexal-calc> --engine
    "TILL(1, 1)"
    "BLOCK(DEFINE('n', 1), LOOP($n < 100, $n := $n * 2), $n)"
    "BLOCK(DEFINE('i', 0), SERIES($i := 0, $i < 3, $i++, 0))"
    "CONDITION(1, 2, 1/0)"
    "IF 2 > 1 THEN 'yes' ELSE 'no' ENDD")
set_tests_properties(cli_engine_control_forms PROPERTIES
  PASS_REGULAR_EXPRESSION "^1\n128\n3\n2\nyes\n$")

add_test(NAME cli_engine_control_form_errors
  COMMAND $<TARGET_FILE:vexal-calc> --engine "LOOP(1)" "TILL 1, 1" "RETURN(1, 2)")
set_tests_properties(cli_engine_control_form_errors PROPERTIES
  PASS_REGULAR_EXPRESSION "^error: Not enough parameters\nerror: \"\\(\" expected\nerror: \"\\)\" expected\n$")
