# The key pictures of the small-family panel, drawn here as SVG: for each key word and form
# model a released ("U") and a pressed ("D") picture, named by the key's caption as the panel
# loads them (":/panels/DISPQM7BU.svg").
set(dispqm7b_keys
    "DISP|DISP" "SHIFT|SHIFT" "UP|▲" "DOWN|▼" "LEFT|◀" "RIGHT|▶"
    "VELD3|▲" "VELD4|▲" "BUT_KL|KL" "BUT_CR|CR" "BUT_BO|BO" "BUT_KE|KE" "BUT_I|I"
    "NUL|0" "EEN|1|DI" "TWEE|2|DO" "DRIE|3|AI" "VIER|4" "VIJF|5|SE" "ZES|6" "ZEVEN|7" "ACHT|8"
    "NEGEN|9|ID" "MIN|-" "DUBPUNT|:" "CORR|CORR" "COPY|COPY|DEF" "ENTER|ENTER" "ALARM|ALARM"
    "PIJLDOWN|↓" "BLOKKEER|BLOK" "DEBLOKKEER|DEBL")
set(dispqm7b_dir "${CMAKE_CURRENT_BINARY_DIR}/dispqm7b")
set(dispqm7b_files)

function(dispqm7b_picture file label sublabel fill)
    set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"34\" viewBox=\"0 0 48 34\" preserveAspectRatio=\"none\">")
    string(APPEND svg "<rect x=\"1\" y=\"1\" width=\"46\" height=\"32\" rx=\"4\" fill=\"${fill}\" stroke=\"#202020\" stroke-width=\"2\"/>")
    if(sublabel)
        string(APPEND svg "<text x=\"24\" y=\"12\" font-family=\"sans-serif\" font-size=\"8\" text-anchor=\"middle\" fill=\"#1040a0\">${sublabel}</text>")
        string(APPEND svg "<text x=\"24\" y=\"27\" font-family=\"sans-serif\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#000000\">${label}</text>")
    else()
        string(APPEND svg "<text x=\"24\" y=\"21\" font-family=\"sans-serif\" font-size=\"10\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#000000\">${label}</text>")
    endif()
    string(APPEND svg "</svg>\n")
    file(CONFIGURE OUTPUT "${file}" CONTENT "${svg}" @ONLY)
endfunction()

# Both pictures of each "word|label[|sublabel]" entry, named word + suffix + U/D; the file
# names are appended to the list named by `out`.
function(panel_key_pictures dir suffix up down out)
    set(files ${${out}})
    foreach(entry ${ARGN})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 word)
        list(GET parts 1 label)
        list(LENGTH parts n)
        set(sublabel "")
        if(n GREATER 2)
            list(GET parts 2 sublabel)
        endif()
        dispqm7b_picture("${dir}/${word}${suffix}U.svg" "${label}" "${sublabel}" "${up}")
        dispqm7b_picture("${dir}/${word}${suffix}D.svg" "${label}" "${sublabel}" "${down}")
        list(APPEND files "${word}${suffix}U.svg" "${word}${suffix}D.svg")
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

foreach(model QM7B QM7A)
    panel_key_pictures("${dispqm7b_dir}" "${model}" "#e4e4dc" "#a8a8a0" dispqm7b_files ${dispqm7b_keys})
endforeach()
# The lit SHIFT key of each form.
foreach(caption SHIFTQM7H SHIFTQM7F)
    dispqm7b_picture("${dispqm7b_dir}/${caption}U.svg" "SHIFT" "" "#f0d020")
    dispqm7b_picture("${dispqm7b_dir}/${caption}D.svg" "SHIFT" "" "#c0a010")
    list(APPEND dispqm7b_files "${caption}U.svg" "${caption}D.svg")
endforeach()

set(dispqm7b_paths)
foreach(f ${dispqm7b_files})
    list(APPEND dispqm7b_paths "${dispqm7b_dir}/${f}")
endforeach()
qt_add_resources(panels dispqm7b_images PREFIX "/panels" BASE "${dispqm7b_dir}" FILES ${dispqm7b_paths})
target_link_libraries(panels PUBLIC Qt6::Svg)
