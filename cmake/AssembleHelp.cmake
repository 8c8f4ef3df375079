# Puts a help file together (run by ovelt_add_help at build time):
#   cmake -DPROGRAM=<name> -DHELP_DIR=<resources/help> -DOUTPUT=<file> -P AssembleHelp.cmake
# Each fragment must open with <section id="topic"> and its <h2> heading: the heading names
# the topic in the table of contents.
cmake_minimum_required(VERSION 3.25)

file(GLOB fragments "${HELP_DIR}/${PROGRAM}/*.html")
list(SORT fragments COMPARE NATURAL)
if(NOT fragments)
    message(FATAL_ERROR "No help fragments in ${HELP_DIR}/${PROGRAM}")
endif()

set(body "")
set(contents "")
set(ids "")
foreach(fragment ${fragments})
    file(READ "${fragment}" text)
    string(REGEX MATCH "<section id=\"([A-Za-z0-9_-]+)\"[^>]*>[ \t\r\n]*<h2>([^<]+)</h2>" head "${text}")
    if(NOT head)
        message(FATAL_ERROR "${fragment}: does not open with <section id=\"topic\"><h2>...</h2>")
    endif()
    set(id "${CMAKE_MATCH_1}")
    set(title "${CMAKE_MATCH_2}")
    if(id IN_LIST ids)
        message(FATAL_ERROR "${fragment}: section id \"${id}\" is used twice")
    endif()
    list(APPEND ids "${id}")
    string(APPEND contents "      <li><a href=\"#${id}\">${title}</a></li>\n")
    string(APPEND body "${text}\n")
endforeach()

file(READ "${HELP_DIR}/head.html" head)
file(READ "${HELP_DIR}/foot.html" foot)
string(REPLACE "@PROGRAM@" "${PROGRAM}" head "${head}")
string(REPLACE "@CONTENTS@" "${contents}" head "${head}")
string(REPLACE "@PROGRAM@" "${PROGRAM}" foot "${foot}")

# Written beside and then moved, so a program never finds half a file.
file(WRITE "${OUTPUT}.part" "${head}${body}${foot}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
