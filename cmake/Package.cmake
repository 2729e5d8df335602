# The Debian package, made by CPack from a build tree (cpack -G DEB). Its
# dependencies are worked out from the programs by dpkg-shlibdeps; the fonts
# the window's texts are drawn with come on top, as nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lirvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lirvane developers")
set(CPACK_PACKAGE_CONTACT "${LIRVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for the Greek alphabet")
set(CPACK_PACKAGE_DESCRIPTION
"Lirvane shows the 24 letters of the Greek alphabet as picture buttons in
one small window. Pressing a letter shows its capital and small forms with
its Greek name and plays its handwriting animation; completing the click
speaks the letter. The package also holds lirvane-gif, a command-line tool
that shows what the program's own GIF engine makes of a file and plays a GIF
through it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees /usr as its prefix, so the desktop entry names /usr/bin/lirvane.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LIRVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
