# Runs wayland-scanner (SCANNER) in MODE on XML, writing OUTPUT. The protocol files Debian
# ships draw warnings about their own "since" attributes, which say nothing about this
# build; every other line the scanner prints still shows.
execute_process(COMMAND "${SCANNER}" "${MODE}" "${XML}" "${OUTPUT}"
    RESULT_VARIABLE result ERROR_VARIABLE messages)
string(REGEX REPLACE "[^\n]*: warning: since version not increasing\n*" "" messages "${messages}")
if(NOT messages STREQUAL "")
    message("${messages}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wayland-scanner ${MODE} ${XML} failed: ${result}")
endif()
