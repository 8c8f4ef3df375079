# The checked build's programs carry the leak suppressions of tests/sanitizer/lsan.supp in
# themselves, so a program started by hand on a desktop (whose libraries keep a little memory
# until exit) ends quietly, and a leak of ours still stops it.
if(OVELT_SANITIZE)
    file(STRINGS "${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp" leak_rules REGEX "^leak:")
    list(JOIN leak_rules "\\n" leak_text)
    set(leak_source "${PROJECT_BINARY_DIR}/LeakSuppressions.cpp")
    string(CONCAT leak_code
           "extern \"C\" const char* __lsan_default_suppressions() { return \"${leak_text}\\n\"; }\n"
           "extern \"C\" const char* __lsan_default_options() { return \"print_suppressions=0\"; }\n")
    file(CONFIGURE OUTPUT "${leak_source}" CONTENT "${leak_code}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
    foreach(program Ovelt Vorozi Convert Vexdraw brixor-sim)
        if(TARGET ${program})
            target_sources(${program} PRIVATE "${leak_source}")
        endif()
    endforeach()
endif()
