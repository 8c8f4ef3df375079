# The key pictures of the large-family panel, drawn as SVG with the small panel's
# panel_key_pictures: released ("U") and pressed ("D") per caption, the plain stems on form
# 272 and the stems with "QM9A" on forms 226 and 227 (":/panels/UPQM9AU.svg").
set(dispqm8a_keys
    "Disp|DISP" "SHIFT|SHIFT" "UP|▲" "DOWN|▼" "LEFT|◀" "RIGHT|▶" "MENU|MENU" "ING|ING"
    "HELPP|HELP" "ALARM|ALARM" "VELD1|▲" "VELD2|▲" "VELD3|▲" "VELD4|▲" "ENTER|ENTER"
    "NUL|0" "EEN|1|DEF" "TWEE|2" "DRIE|3" "VIER|4" "VIJF|5" "ZES|6" "ZEVEN|7" "ACHT|8" "NEGEN|9"
    "DUBPUNT|:" "MIN|-" "BS|BS" "CORR|CORR")
set(dispqm8a_dir "${CMAKE_CURRENT_BINARY_DIR}/dispqm8a")
set(dispqm8a_files)
foreach(suffix "" QM9A)
    panel_key_pictures("${dispqm8a_dir}" "${suffix}" "#dcdcd4" "#a0a098" dispqm8a_files ${dispqm8a_keys})
endforeach()
# The lit SHIFT key of form 272 and of forms 226 and 227.
foreach(caption SHIFTQM8B SHIFTQM9C)
    dispqm7b_picture("${dispqm8a_dir}/${caption}U.svg" "SHIFT" "" "#f0d020")
    dispqm7b_picture("${dispqm8a_dir}/${caption}D.svg" "SHIFT" "" "#c0a010")
    list(APPEND dispqm8a_files "${caption}U.svg" "${caption}D.svg")
endforeach()
set(dispqm8a_paths)
foreach(f ${dispqm8a_files})
    list(APPEND dispqm8a_paths "${dispqm8a_dir}/${f}")
endforeach()
qt_add_resources(panels dispqm8a_images PREFIX "/panels" BASE "${dispqm8a_dir}" FILES ${dispqm8a_paths})
