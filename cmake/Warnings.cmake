# Warnings for every target of the project (C++ sources only, so that a
# Windows resource script is not handed compiler options).
function(zqe_warnings target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>)
endfunction()
