include_guard(GLOBAL)

# The fonts widget tests draw with: exactly the files of the named Debian packages (which
# scripts/lib.sh installs), linked into a folder of the set's own, with a fontconfig file
# that reads nothing of the machine's or the user's. Sets NAME_FONTS to the
# FONTCONFIG_FILE setting, and NAME_FONTS_MISSING to the first package not installed.
function(marquee_font_set name prefer)
    set(FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts/${name})
    # The file beside the folder goes too, so that a set no longer built leaves none behind.
    file(REMOVE_RECURSE ${FONT_DIR} ${FONT_DIR}.conf)
    file(MAKE_DIRECTORY ${FONT_DIR})
    set(${name}_FONTS "" PARENT_SCOPE)
    foreach(package IN LISTS ARGN)
        execute_process(COMMAND dpkg-query -L ${package}
            OUTPUT_VARIABLE files RESULT_VARIABLE missing ERROR_QUIET)
        string(REGEX MATCHALL "[^\n]+\\.(ttf|otf|ttc)" fonts "${files}")
        if(missing OR NOT fonts)
            message(STATUS "Font package ${package} is not installed: tests with the ${name} fonts are skipped")
            set(${name}_FONTS_MISSING ${package} PARENT_SCOPE)
            return()
        endif()
        foreach(font IN LISTS fonts)
            get_filename_component(file ${font} NAME)
            file(CREATE_LINK ${font} ${FONT_DIR}/${file} SYMBOLIC)
        endforeach()
    endforeach()
    set(FONT_PREFER "")
    foreach(family IN LISTS prefer)
        string(APPEND FONT_PREFER "<family>${family}</family>")
    endforeach()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/fonts/fonts.conf.in ${FONT_DIR}.conf @ONLY)
    set(${name}_FONTS "FONTCONFIG_FILE=${FONT_DIR}.conf" PARENT_SCOPE)
endfunction()

# The two sets every drawing test and the Qt-judged fuzzer draw with: DejaVu alone, and the
# Noto set a Debian desktop commonly has.
macro(marquee_standard_font_sets)
    marquee_font_set(dejavu "DejaVu Sans" fonts-dejavu-core)
    marquee_font_set(noto "Noto Sans;DejaVu Sans" fonts-dejavu-core fonts-noto-core fonts-noto-color-emoji)
endmacro()
