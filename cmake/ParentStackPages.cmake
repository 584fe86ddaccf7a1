# Rewrites a header made by uic so that the pages of a QStackedWidget are
# created as children of their stack instead of parentless widgets that
# addWidget() re-parents afterwards. Re-parenting a page moves its whole
# subtree into the window's style-sheet cascade at once and re-polishes every
# widget of it; created in place, each widget is set up once. The widgets,
# their names, texts and style sheets are the same either way, and so is
# every parent once setupUi() is over.
#
#   cmake -DIN=ui_x.h.uic -DOUT=ui_x.h -P ParentStackPages.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT IN OR NOT OUT)
    message(FATAL_ERROR "ParentStackPages.cmake: IN and OUT are required")
endif()
file(READ "${IN}" text)

# The stacks: "name = new QStackedWidget(".
string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]* = new QStackedWidget\\(" decls "${text}")
set(stacks)
foreach(d ${decls})
    string(REGEX REPLACE " = new QStackedWidget\\($" "" s "${d}")
    list(APPEND stacks "${s}")
endforeach()

# Their pages: "stack->addWidget(page);".
string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*->addWidget\\([A-Za-z_][A-Za-z_0-9]*\\)" adds "${text}")
foreach(a ${adds})
    string(REGEX REPLACE "^([A-Za-z_0-9]+)->addWidget\\(([A-Za-z_0-9]+)\\)$" "\\1;\\2" pair "${a}")
    list(GET pair 0 stack)
    list(GET pair 1 page)
    if(NOT stack IN_LIST stacks)
        continue()
    endif()
    set(from " ${page} = new QWidget();")
    set(to " ${page} = new QWidget(${stack});")
    string(FIND "${text}" "${from}" at)
    if(at GREATER_EQUAL 0)
        string(REPLACE "${from}" "${to}" text "${text}")
    endif()
endforeach()

file(WRITE "${OUT}" "${text}")
