# A Debian package of the installed tree: scripts/package runs CPack with it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marquee)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Marquee developers <marquee@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scroll a line of text sideways, marquee style")
# One string: CPack indents each line of it as a continuation line of the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Marquee shows one line of text scrolling sideways in a strip at the top of"
    "a small window, one character at every tick. Type the text, pick the"
    "direction, set the speed from 1 to 50 steps a second, and start or stop it"
    "with one button.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
