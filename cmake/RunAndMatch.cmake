# Runs COMMAND (a list) and passes only when it exits with status 0 and its standard output
# matches PATTERN: CTest's PASS_REGULAR_EXPRESSION alone passes a program that printed what
# it should and then failed. Usage: cmake -D COMMAND=... -D PATTERN=... -P RunAndMatch.cmake
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out RESULT_VARIABLE result)
message("${out}")
if(NOT result STREQUAL "0")
    message(FATAL_ERROR "ended with ${result}")
endif()
if(NOT out MATCHES "${PATTERN}")
    message(FATAL_ERROR "its output does not match ${PATTERN}")
endif()
