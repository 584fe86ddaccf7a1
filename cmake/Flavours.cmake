# The two programs are built from one tree:
#   win  -> ZQE_FLAVOUR_MAC=0, program Zeltor_QMX_Editor
#   mac  -> ZQE_FLAVOUR_MAC=1, program Zeltor_QMX_Editor_mac
#
# Code that neither includes the generated main window form nor tests the
# flavour definition is compiled once, into the static library zqe_gui. Only
# the rest is compiled per program, into zqe_gui_win and zqe_gui_mac, which
# link zqe_gui. ZQE_FLAVOUR_MAC is not defined for zqe_gui, and testing it
# there is an error (-Werror=undef); the flavour's form headers are not on
# its include path. A source that needs either belongs to the flavoured part.
#
# The folders register their files with the functions below; the libraries
# and programs are made by zqe_finish_flavours() once every folder was read.
#
#   zqe_folder_sources([FLAVOURED files...] [EXCLUDE files...])
#                                         every .cpp/.h of the calling folder
#                                         (not its subfolders) but the
#                                         EXCLUDE ones: mainwindow1* files
#                                         and the FLAVOURED ones per program,
#                                         the rest once
#   zqe_gui_sources([WIN|MAC] files...)   sources compiled once (or, with WIN
#                                         or MAC, for that program only)
#   zqe_flavour_sources(files...)         sources compiled per program
#   zqe_gui_forms([WIN|MAC] files...)     Designer forms; a form that one
#                                         program replaces (MAC) is run
#                                         through uic per program, the others
#                                         once
#   zqe_gui_resources([WIN|MAC] files...) .qrc files (or generated rcc sources)
#   zqe_gui_main(file)                    the program's entry point
#   zqe_gui_program_sources([WIN|MAC] files...)
#                                         files compiled into the program itself
#                                         (e.g. the Windows icon and version .rc)
#   zqe_gui_depends(targets...)           targets to build before the libraries
#   zqe_form_sources(files...)            sources (already registered) that
#                                         hold only a form's generated code:
#                                         compiled with the settings of
#                                         ZQE_FORM_COMPILE_OPTIONS
#
# Generated rcc sources (files under the build tree) are registered with
# zqe_gui_resources like .qrc files; the target that generates them must be
# named with zqe_gui_depends.

# The Windows program carries a resource script (icon and version record).
if(WIN32)
    enable_language(RC)
endif()

function(_zqe_register prop)
    set(args ${ARGN})
    if(NOT args)
        return()
    endif()
    list(GET args 0 first)
    if(first STREQUAL "WIN" OR first STREQUAL "MAC")
        list(REMOVE_AT args 0)
        set(prop "${prop}_${first}")
    endif()
    set(abs)
    foreach(f ${args})
        get_filename_component(a "${f}" ABSOLUTE)
        list(APPEND abs "${a}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ${prop} ${abs})
endfunction()

function(zqe_gui_sources)
    _zqe_register(ZQE_GUI_SOURCES ${ARGN})
endfunction()
function(zqe_flavour_sources)
    _zqe_register(ZQE_FLAVOUR_SOURCES ${ARGN})
endfunction()
function(zqe_gui_forms)
    _zqe_register(ZQE_GUI_FORMS ${ARGN})
endfunction()
function(zqe_gui_resources)
    _zqe_register(ZQE_GUI_RESOURCES ${ARGN})
endfunction()
function(zqe_gui_main file)
    get_filename_component(a "${file}" ABSOLUTE)
    set_property(GLOBAL PROPERTY ZQE_GUI_MAIN "${a}")
endfunction()
function(zqe_gui_program_sources)
    _zqe_register(ZQE_GUI_PROGRAM_SOURCES ${ARGN})
endfunction()
function(zqe_gui_depends)
    set_property(GLOBAL APPEND PROPERTY ZQE_GUI_DEPENDS ${ARGN})
endfunction()
function(zqe_form_sources)
    _zqe_register(ZQE_FORM_SOURCES ${ARGN})
endfunction()

# A form's setupUi is one function of thousands of lines of calls. GCC's
# variable tracking and its -O2 passes take minutes on it and buy nothing at
# run time (the time goes into the widgets the calls make); -Og and no
# variable tracking build it in about a fifth of the time, with line tables
# and types still in the debug information. Debug builds keep their -O0.
set(ZQE_FORM_COMPILE_OPTIONS
    "$<$<AND:$<NOT:$<CONFIG:Debug>>,$<CXX_COMPILER_ID:GNU,Clang,AppleClang>>:-Og>"
    "$<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>"
    "$<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking-assignments>")

function(zqe_folder_sources)
    cmake_parse_arguments(F "" "" "FLAVOURED;EXCLUDE" ${ARGN})
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # A source and its header go together (moc runs where the header is).
    set(flavoured)
    foreach(f ${F_FLAVOURED})
        get_filename_component(a "${f}" ABSOLUTE)
        if(NOT EXISTS "${a}")
            message(FATAL_ERROR "zqe_folder_sources: ${f} does not exist")
        endif()
        get_filename_component(d "${a}" DIRECTORY)
        get_filename_component(n "${a}" NAME_WE)
        foreach(pair "${d}/${n}.cpp" "${d}/${n}.h")
            if(EXISTS "${pair}")
                list(APPEND flavoured "${pair}")
            endif()
        endforeach()
    endforeach()
    set(excluded)
    foreach(f ${F_EXCLUDE})
        get_filename_component(a "${f}" ABSOLUTE)
        list(APPEND excluded "${a}")
    endforeach()
    set(once)
    foreach(f ${all})
        get_filename_component(n "${f}" NAME)
        if(f IN_LIST excluded)
            continue()
        elseif(n MATCHES "^mainwindow1")
            list(APPEND flavoured "${f}")
        elseif(NOT f IN_LIST flavoured)
            list(APPEND once "${f}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES flavoured)
    if(once)
        zqe_gui_sources(${once})
    endif()
    if(flavoured)
        zqe_flavour_sources(${flavoured})
    endif()
endfunction()

# Runs uic on each form into build/ui_<dir>/ui_<name>.h and returns the
# generated headers: dir "common" for the forms both programs share, a
# flavour name for a form one program replaces.
function(_zqe_uic_form form dir out_var)
    get_filename_component(n "${form}" NAME_WE)
    set(outdir ${CMAKE_BINARY_DIR}/ui_${dir})
    file(MAKE_DIRECTORY ${outdir})
    set(out ${outdir}/ui_${n}.h)
    # The header is then rewritten to build the form more cheaply (see
    # FormHeader.cmake).
    add_custom_command(OUTPUT ${out}
        COMMAND Qt5::uic -o ${out}.uic ${form}
        COMMAND ${CMAKE_COMMAND} -DIN=${out}.uic -DOUT=${out}
                -P ${CMAKE_SOURCE_DIR}/cmake/FormHeader.cmake
        DEPENDS ${form} Qt5::uic ${CMAKE_SOURCE_DIR}/cmake/FormHeader.cmake
        COMMENT "uic (${dir}) ${n}.ui")
    set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# Splits the forms into the shared ones and, per flavour, the chosen ones of
# the forms that a flavour replaces.
function(_zqe_forms common_var win_var mac_var)
    get_property(shared GLOBAL PROPERTY ZQE_GUI_FORMS)
    set(replaced)
    foreach(flavour WIN MAC)
        get_property(own GLOBAL PROPERTY ZQE_GUI_FORMS_${flavour})
        foreach(o ${own})
            get_filename_component(on "${o}" NAME_WE)
            list(APPEND replaced ${on})
        endforeach()
    endforeach()
    set(common)
    foreach(flavour WIN MAC)
        set(chosen_${flavour})
        get_property(own GLOBAL PROPERTY ZQE_GUI_FORMS_${flavour})
        foreach(f ${shared})
            get_filename_component(n "${f}" NAME_WE)
            if(n IN_LIST replaced)
                set(pick "${f}")
                foreach(o ${own})
                    get_filename_component(on "${o}" NAME_WE)
                    if(on STREQUAL n)
                        set(pick "${o}")
                    endif()
                endforeach()
                list(APPEND chosen_${flavour} "${pick}")
            elseif(flavour STREQUAL "WIN")
                list(APPEND common "${f}")
            endif()
        endforeach()
        # A form of one program alone.
        foreach(o ${own})
            get_filename_component(on "${o}" NAME_WE)
            set(known FALSE)
            foreach(f ${shared})
                get_filename_component(n "${f}" NAME_WE)
                if(n STREQUAL on)
                    set(known TRUE)
                endif()
            endforeach()
            if(NOT known)
                list(APPEND chosen_${flavour} "${o}")
            endif()
        endforeach()
    endforeach()
    set(${common_var} ${common} PARENT_SCOPE)
    set(${win_var} ${chosen_WIN} PARENT_SCOPE)
    set(${mac_var} ${chosen_MAC} PARENT_SCOPE)
endfunction()

function(zqe_finish_flavours)
    get_property(once GLOBAL PROPERTY ZQE_GUI_SOURCES)
    get_property(flavoured GLOBAL PROPERTY ZQE_FLAVOUR_SOURCES)
    get_property(main GLOBAL PROPERTY ZQE_GUI_MAIN)
    get_property(deps GLOBAL PROPERTY ZQE_GUI_DEPENDS)
    get_property(form_sources GLOBAL PROPERTY ZQE_FORM_SOURCES)
    _zqe_forms(common_forms win_forms mac_forms)
    if(form_sources)
        set_source_files_properties(${form_sources} PROPERTIES COMPILE_OPTIONS "${ZQE_FORM_COMPILE_OPTIONS}")
    endif()

    # ---- compiled once
    set(common_uis)
    foreach(f ${common_forms})
        _zqe_uic_form("${f}" common ui)
        list(APPEND common_uis ${ui})
    endforeach()
    add_library(zqe_gui STATIC ${once} ${common_uis})
    target_include_directories(zqe_gui PUBLIC ${CMAKE_BINARY_DIR}/ui_common ${CMAKE_SOURCE_DIR})
    target_link_libraries(zqe_gui
        PUBLIC zqe_model Qt5::Widgets Qt5::Xml Qt5::Gui Qt5::Core
        PRIVATE zqe_config)
    target_compile_options(zqe_gui PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Werror=undef>)

    # ---- compiled per program
    foreach(flavour win mac)
        string(TOUPPER ${flavour} FLAV)
        get_property(own GLOBAL PROPERTY ZQE_GUI_SOURCES_${FLAV})
        get_property(res GLOBAL PROPERTY ZQE_GUI_RESOURCES)
        get_property(ownres GLOBAL PROPERTY ZQE_GUI_RESOURCES_${FLAV})
        set(uis)
        foreach(f ${${flavour}_forms})
            _zqe_uic_form("${f}" ${flavour} ui)
            list(APPEND uis ${ui})
        endforeach()
        set(lib zqe_gui_${flavour})
        add_library(${lib} STATIC ${flavoured} ${own} ${uis})
        if(flavour STREQUAL "mac")
            target_compile_definitions(${lib} PUBLIC ZQE_FLAVOUR_MAC=1)
        else()
            target_compile_definitions(${lib} PUBLIC ZQE_FLAVOUR_MAC=0)
        endif()
        target_include_directories(${lib} PUBLIC ${CMAKE_BINARY_DIR}/ui_${flavour})
        target_link_libraries(${lib} PUBLIC zqe_gui PRIVATE zqe_config)
        if(deps)
            add_dependencies(${lib} ${deps})
        endif()
        # Resources are compiled into an object library so that their static
        # initialisers are never dropped by the linker.
        set(allres ${res} ${ownres})
        foreach(r ${allres})
            # Sources made at build time in another folder: known to this
            # folder only as generated files, not scanned by moc.
            string(FIND "${r}" "${CMAKE_BINARY_DIR}/" at)
            if(at EQUAL 0)
                set_source_files_properties(${r} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
            endif()
        endforeach()
        if(allres)
            add_library(${lib}_res OBJECT ${allres})
            set_target_properties(${lib}_res PROPERTIES AUTORCC ON)
            target_link_libraries(${lib}_res PRIVATE Qt5::Core)
            if(deps)
                add_dependencies(${lib}_res ${deps})
            endif()
            target_sources(${lib} INTERFACE $<TARGET_OBJECTS:${lib}_res>)
        endif()
        if(main)
            if(flavour STREQUAL "mac")
                set(prog Zeltor_QMX_Editor_mac)
            else()
                set(prog Zeltor_QMX_Editor)
            endif()
            get_property(progsrc GLOBAL PROPERTY ZQE_GUI_PROGRAM_SOURCES)
            get_property(ownprogsrc GLOBAL PROPERTY ZQE_GUI_PROGRAM_SOURCES_${FLAV})
            add_executable(${prog} ${main} ${progsrc} ${ownprogsrc})
            # A resource script finds the files it names beside it.
            foreach(f ${progsrc} ${ownprogsrc})
                if(f MATCHES "\\.rc$")
                    get_filename_component(d "${f}" DIRECTORY)
                    target_include_directories(${prog} PRIVATE "${d}")
                endif()
            endforeach()
            target_link_libraries(${prog} PRIVATE ${lib} zqe_config)
            set_target_properties(${prog} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/${flavour})
        endif()
    endforeach()
endfunction()
