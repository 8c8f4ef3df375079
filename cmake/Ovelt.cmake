# Helpers shared by every folder.

# ovelt_add_library(<name> SOURCES ... [DEPS ...])
# A static library for one folder; its folder is the include root, so files include
# "folder/Class.h" from the source root.
function(ovelt_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ovelt_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# A QtTest executable registered with CTest; widgets render offscreen.
function(ovelt_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    # A temporary folder of the test's own: the programs' single-instance sockets live there, so
    # a scheduler of the same user, or of a parallel test, never answers this test's probe.
    set(test_tmp "${CMAKE_BINARY_DIR}/tmp/${name}")
    file(MAKE_DIRECTORY "${test_tmp}")
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;TMPDIR=${test_tmp};${OVELT_SANITIZER_ENVIRONMENT}"
        LABELS "${ARG_LABELS}")
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/Help.cmake")
