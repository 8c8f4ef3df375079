# The deliverables. Each program links the folder libraries it is made of.

if(TARGET shell AND EXISTS "${PROJECT_SOURCE_DIR}/shell/OveltMain.cpp")
    add_executable(Ovelt shell/OveltMain.cpp)
    set(ovelt_parts shell)
    foreach(part installations shadow monitoring alarms panels link datastore Common platform)
        if(TARGET ${part})
            list(APPEND ovelt_parts ${part})
        endif()
    endforeach()
    target_link_libraries(Ovelt PRIVATE ${ovelt_parts} ovelt_strings)
    ovelt_add_help(Ovelt)
endif()

# The unattended scheduler: its own folder with the log, settings record and printer of the shell.
if(TARGET scheduler AND EXISTS "${PROJECT_SOURCE_DIR}/scheduler/VoroziMain.cpp")
    add_executable(Vorozi scheduler/VoroziMain.cpp)
    target_link_libraries(Vorozi PRIVATE scheduler shell_services Common datastore link platform vorozi_strings)
    ovelt_add_help(Vorozi)
endif()

# The database converter.
if(TARGET converter AND EXISTS "${PROJECT_SOURCE_DIR}/converter/ConvertMain.cpp")
    add_executable(Convert converter/ConvertMain.cpp)
    target_link_libraries(Convert PRIVATE converter shell_services datastore platform convert_strings)
    ovelt_add_help(Convert)
endif()

# The schema editor: the drawing control and the document/view layer, with a string table of
# its own.
if(TARGET editor AND EXISTS "${PROJECT_SOURCE_DIR}/editor/VexdrawMain.cpp")
    add_executable(Vexdraw editor/VexdrawMain.cpp)
    target_link_libraries(Vexdraw PRIVATE editor drawing platform vexdraw_strings)
    ovelt_add_help(Vexdraw)
endif()
