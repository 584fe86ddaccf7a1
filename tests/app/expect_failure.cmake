# Runs PROGRAM (cmake -DPROGRAM=... -DEXPECT=... -P expect_failure.cmake)
# and passes when it ends with a non-zero exit status and its output holds
# the text EXPECT.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with 0:\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECT}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} ended with ${status} without \"${EXPECT}\":\n${out}${err}")
endif()
