# vexal-calc and the network: the real curl against the test server on
# 127.0.0.1 (tests/cli/downloads_test.py).
foreach(_case hosts no_rate killed rates)
  add_test(NAME cli_downloads_${_case}
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli/downloads_test.py $<TARGET_FILE:vexal-calc>
      ${CMAKE_CURRENT_SOURCE_DIR}/core/http_test_server.py ${_case})
endforeach()
