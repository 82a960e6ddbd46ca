# A static library of plain C++ and ICU, without any window toolkit whatever the including
# project turns on, so that it builds, tests and fuzzes on its own.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/CompilerFlags.cmake)

# marquee_plain_library(NAME SOURCES...): its headers are found from its own folder.
function(marquee_plain_library name)
    # Imported targets belong to the folder that finds them.
    find_package(ICU REQUIRED COMPONENTS uc)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_libraries(${name} PUBLIC ICU::uc)
    marquee_warnings(${name})
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
