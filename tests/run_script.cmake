# Runs one playthrough script and compares its output with the expected file beside it.
string(REGEX REPLACE "\\.script$" ".expected" EXPECTED ${SCRIPT})
execute_process(COMMAND ${GAME} --headless --script ${SCRIPT} --seed 7
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${EXPECTED} want)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit status ${rc}\n${out}${err}")
endif()
if(NOT out STREQUAL want)
    message(FATAL_ERROR "output differs from ${EXPECTED}\n--- got ---\n${out}--- want ---\n${want}")
endif()
