# vexal-calc --engine runs every built-in: a few from each family.
add_test(NAME cli_builtins_numbers
  COMMAND $<TARGET_FILE:vexal-calc> --engine "ROUND(2.5)" "IFF(0, 'a', 'b')" "TRUNC(1.2345, 2)"
          "SQRT(-1)" "STDDEVP(2, 4, 4, 4, 5, 5, 7, 9)" "HEX('ff')")
set_tests_properties(cli_builtins_numbers PROPERTIES
  PASS_REGULAR_EXPRESSION "^3\nb\n1.23\nerror: Invalid floating-point operation\n2\n255\n$")

add_test(NAME cli_builtins_texts_and_dates
  COMMAND $<TARGET_FILE:vexal-calc> --engine "MIDSTR('abcdef', 2, 3)" "UPPERCASE('straße')"
          "DAYOFWEEK(ENCODEDATE(2024, 1, 1))" "FORMATDATE('yyyy-mm-dd hh:nn', 45356.75)"
          "FORMAT('0.00E+00', 1234.5)" "FORMATF('%.2f', 3.14159)" "FORMATF('%s', 1)")
set_tests_properties(cli_builtins_texts_and_dates PROPERTIES
  PASS_REGULAR_EXPRESSION "^bcd\nSTRASSE\n1\n2024-03-05 18:00\n1.23E\\+03\n3.14\nerror: Format '%s' invalid or incompatible with argument\n$")

# Without a window INPUT and MSG answer at once: empty text and button 0.
add_test(NAME cli_builtins_dialogs_do_not_block
  COMMAND $<TARGET_FILE:vexal-calc> --engine "INPUT('Rent', 'Amount:', '800') @ '|'" "MSG('Hello')")
set_tests_properties(cli_builtins_dialogs_do_not_block PROPERTIES
  PASS_REGULAR_EXPRESSION "^\\|\n0\n$" TIMEOUT 10)
