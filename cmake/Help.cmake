# ovelt_add_help(<target> [PROGRAM <name>])
# The operator's guide of a program: resources/help/<name>/NN-topic.html, one <section> each,
# put together in the order of their numbers (10 before 100) between resources/help/head.html
# and foot.html, with a table of contents made from the sections' headings. The page lands
# beside the program as <name>.html, where its help menu looks for it, and is made again when
# a fragment changes; a new fragment is found when CMake runs again (which the build does).
function(ovelt_add_help target)
    cmake_parse_arguments(ARG "" "PROGRAM" "" ${ARGN})
    set(program ${target})
    if(ARG_PROGRAM)
        set(program ${ARG_PROGRAM})
    endif()
    set(help_dir "${PROJECT_SOURCE_DIR}/resources/help")
    file(GLOB fragments CONFIGURE_DEPENDS "${help_dir}/${program}/*.html")
    list(SORT fragments COMPARE NATURAL)
    get_target_property(out_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT out_dir)
        set(out_dir "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    set(output "${out_dir}/${program}.html")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${program}" "-DHELP_DIR=${help_dir}" "-DOUTPUT=${output}"
                -P "${PROJECT_SOURCE_DIR}/cmake/AssembleHelp.cmake"
        DEPENDS ${fragments} "${help_dir}/head.html" "${help_dir}/foot.html"
                "${PROJECT_SOURCE_DIR}/cmake/AssembleHelp.cmake"
        COMMENT "Assembling the help file ${program}.html"
        VERBATIM)
    add_custom_target(${target}_help ALL DEPENDS "${output}")
    add_dependencies(${target} ${target}_help)
    set_property(TARGET ${target} PROPERTY OVELT_HELP_FILE "${output}")
endfunction()
