# Settings every target of the project shares, carried by one interface
# target: link it PRIVATE (target_link_libraries(<target> PRIVATE zqe_config)).
#
# Warnings on (C++ sources only, so that a Windows resource script is not
# handed compiler options), and the Qt definitions that turn quiet mistakes
# into compile errors:
#   QT_NO_NARROWING_CONVERSIONS_IN_CONNECT  a signal argument that does not fit the slot
#   QT_USE_QSTRINGBUILDER                   string concatenation without temporaries
#   QT_STRICT_ITERATORS                     no mix of const and non-const container iterators
#   QT_NO_CAST_FROM_BYTEARRAY               no silent QByteArray to const char* conversion
add_library(zqe_config INTERFACE)
target_compile_options(zqe_config INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall>
    $<$<COMPILE_LANGUAGE:CXX>:-Wextra>)
target_compile_definitions(zqe_config INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_STRICT_ITERATORS
    QT_NO_CAST_FROM_BYTEARRAY)

# The same for a target of a folder that predates zqe_config.
function(zqe_warnings target)
    target_link_libraries(${target} PRIVATE zqe_config)
endfunction()
