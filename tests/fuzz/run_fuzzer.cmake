# Writes the seed corpus and runs the fuzzer for a bounded time. Fails when
# the fuzzer finds a crash, a leak or a sanitizer report (non-zero exit).
#   -DFUZZER=<fuzzer> -DSEEDS=<seed writer> -DWORK=<folder> -DSECONDS=<n>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/seeds" "${WORK}/corpus" "${WORK}/artifacts")

execute_process(COMMAND "${SEEDS}" "${WORK}/seeds" RESULT_VARIABLE seeds_result)
if(NOT seeds_result EQUAL 0)
    message(FATAL_ERROR "writing the seed corpus failed (${seeds_result})")
endif()

execute_process(
    COMMAND "${FUZZER}"
        -max_total_time=${SECONDS}
        -timeout=20
        -rss_limit_mb=2560
        -print_final_stats=1
        "-artifact_prefix=${WORK}/artifacts/"
        "${WORK}/corpus" "${WORK}/seeds"
    RESULT_VARIABLE fuzz_result)
if(NOT fuzz_result EQUAL 0)
    file(GLOB found "${WORK}/artifacts/*")
    message(FATAL_ERROR "the codec fuzzer failed (${fuzz_result}); inputs kept: ${found}")
endif()
