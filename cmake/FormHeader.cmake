# Rewrites a header made by uic in two ways that make building a form cheaper
# and change nothing of what it builds:
# - The pages of a QStackedWidget are created as children of their stack
#   instead of parentless widgets that addWidget() re-parents afterwards.
#   Re-parenting a page moves its whole subtree into the window's style-sheet
#   cascade at once and re-polishes every widget of it; created in place,
#   each widget is set up once. Every parent is the same once setupUi() is
#   over.
# - An icon made of one picture file reads the file when it is first drawn
#   (LazyIcon::fromFile, app/lazyicon.h) instead of at once.
#
#   cmake -DIN=ui_x.h.uic -DOUT=ui_x.h -P FormHeader.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT IN OR NOT OUT)
    message(FATAL_ERROR "FormHeader.cmake: IN and OUT are required")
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

# Icons: "iconN.addFile(FILE, QSize(), QIcon::Normal, QIcon::Off);" where it
# is iconN's only picture.
string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*\\.addFile\\(QString::fromUtf8\\(\"[^\"]*\"\\), QSize\\(\\), QIcon::Normal, QIcon::Off\\)" files "${text}")
set(lazy FALSE)
foreach(f ${files})
    string(REGEX REPLACE "^([A-Za-z_0-9]+)\\.addFile\\((QString::fromUtf8\\(\"[^\"]*\"\\)).*$" "\\1" icon "${f}")
    string(REGEX REPLACE "^([A-Za-z_0-9]+)\\.addFile\\((QString::fromUtf8\\(\"[^\"]*\"\\)).*$" "\\2" file "${f}")
    string(REGEX MATCHALL "[^A-Za-z_0-9]${icon}\\.addFile\\(" uses "${text}")
    list(LENGTH uses n)
    if(n EQUAL 1)
        string(REPLACE " ${f};" " ${icon} = LazyIcon::fromFile(${file});" text "${text}")
        set(lazy TRUE)
    endif()
endforeach()
if(lazy)
    string(REPLACE "#include <QtGui/QIcon>\n" "#include <QtGui/QIcon>\n#include \"app/lazyicon.h\"\n" text "${text}")
endif()

file(WRITE "${OUT}" "${text}")
