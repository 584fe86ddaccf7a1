# Refreshes one .ts file from the sources: cmake -DLUPDATE=<lupdate>
# -DTS=<file.ts> -DINPUTS=<files and folders> [-DNO_LANGUAGE=ON] -P lupdate.cmake
#
# The macOS translation carries no language (its .qm has no language
# section); lupdate only updates a file whose language it knows, so the
# language is added for the run and taken out again afterwards.
set(inputs)
foreach(i ${INPUTS})
    if(EXISTS "${i}")
        list(APPEND inputs "${i}")
    endif()
endforeach()
set(work "${TS}")
if(NO_LANGUAGE)
    set(work "${TS}.lupdate.ts")
    file(READ "${TS}" text)
    string(REPLACE "<TS version=\"2.1\">" "<TS version=\"2.1\" language=\"zh_CN\">" text "${text}")
    file(WRITE "${work}" "${text}")
endif()
execute_process(COMMAND "${LUPDATE}" -locations none -extensions cpp,h,ui ${inputs} -ts "${work}"
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    file(REMOVE "${TS}.lupdate.ts")
    message(FATAL_ERROR "lupdate failed on ${TS}")
endif()
if(NO_LANGUAGE)
    file(READ "${work}" text)
    string(REPLACE "<TS version=\"2.1\" language=\"zh_CN\">" "<TS version=\"2.1\">" text "${text}")
    file(WRITE "${work}" "${text}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${work}" "${TS}")
    file(REMOVE "${work}")
endif()
