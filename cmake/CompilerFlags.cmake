# The compiler and linker flags of every target of ours, chosen here and nowhere else.
# Included by the top-level project and by each folder that can be built on its own.
include_guard(GLOBAL)

# Warnings are errors where we build for ourselves (scripts/test turns this on); a build
# with another compiler, as a distribution makes, does not fail on a warning new to it.
option(MARQUEE_WERROR "Treat warnings in the project's own code as errors" OFF)
function(marquee_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
        $<$<BOOL:${MARQUEE_WERROR}>:-Werror>)
endfunction()

# The hardening a distribution builds with (Debian's dpkg-buildflags with hardening=+all,
# and what its newer releases add). Set for the whole directory tree, so that the objects
# Qt's tools generate carry it too: the control-flow note survives linking only when
# every object has it. A flag of the same kind in the packager's CXXFLAGS or LDFLAGS
# (CMake's CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS) is theirs to choose: ours is left
# out then, so theirs wins.
option(MARQUEE_HARDENING "Build with a distribution's hardening flags" ON)
if(MARQUEE_HARDENING)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    function(marquee_harden kind pattern flag)
        if(kind STREQUAL "compile" AND NOT CMAKE_CXX_FLAGS MATCHES "${pattern}")
            add_compile_options("${flag}")
        elseif(kind STREQUAL "link" AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "${pattern}")
            add_link_options("${flag}")
        endif()
    endfunction()
    marquee_harden(compile "-f(no-)?stack-protector" -fstack-protector-strong)
    # Fortifying needs the optimiser; a debug build would only warn.
    marquee_harden(compile "_FORTIFY_SOURCE" $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    marquee_harden(compile "-f(no-)?stack-clash-protection" -fstack-clash-protection)
    marquee_harden(compile "-f(no-)?cf-protection" -fcf-protection)
    marquee_harden(link "-z,relro" LINKER:-z,relro)
    marquee_harden(link "-z,now" LINKER:-z,now)
endif()
