# The Debian package, made by CPack from a build tree (cpack -G DEB). Its
# dependencies are worked out from the programs by dpkg-shlibdeps; the fonts
# the window's texts are drawn with come on top, as nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lirvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lirvane developers")
set(CPACK_PACKAGE_CONTACT "${LIRVANE_MAINTAINER}")
set(lirvane_package_summary "trainer for the Greek alphabet")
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

# Three packages from one build: the program, and the GIF library as Debian
# splits a library, the shared object in liblirvane-gif1 and what building
# against it takes in liblirvane-gif-dev (gif/capi/CMakeLists.txt installs
# each part with its component).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lirvane liblirvane-gif1 liblirvane-gif-dev)
set(CPACK_DEBIAN_PACKAGE_SOURCE lirvane)
set(CPACK_DEBIAN_LIRVANE_PACKAGE_NAME lirvane)
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_PACKAGE_NAME liblirvane-gif1)
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_DESCRIPTION "GIF engine of Lirvane (shared library)
liblirvane-gif reads GIF files with the engine of the Lirvane alphabet trainer:
the logical screen, every frame decoded to palette indices, the comments and
application extensions, and the warnings met on the way, with the engine's
leniencies for damaged files. It composes frames as a screen shows them, in
RGBA with their disposal applied. Its face is a small C interface.")
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/gif/capi/made/shlibs-control/triggers
    ${PROJECT_BINARY_DIR}/gif/capi/made/shlibs-control/symbols)
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_LIBLIRVANE-GIF1_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_LIBLIRVANE-GIF-DEV_PACKAGE_NAME liblirvane-gif-dev)
set(CPACK_DEBIAN_LIBLIRVANE-GIF-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBLIRVANE-GIF-DEV_PACKAGE_DEPENDS "liblirvane-gif1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_LIBLIRVANE-GIF-DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIBLIRVANE-GIF-DEV_DESCRIPTION "GIF engine of Lirvane (development files)
liblirvane-gif reads GIF files with the engine of the Lirvane alphabet trainer
and composes their frames as a screen shows them. This package holds what
programs building against it need: the C header lirvane/gif.h, the static
library, a pkg-config file (lirvane-gif), a CMake package (LirvaneGif) and the
manual pages of section 3.")
set(CPACK_DEBIAN_LIBLIRVANE-GIF-DEV_FILE_NAME DEB-DEFAULT)
# Each package's first line is its synopsis (no summary common to all is set).
set(CPACK_DEBIAN_LIRVANE_DESCRIPTION "${lirvane_package_summary}
${CPACK_PACKAGE_DESCRIPTION}")
include(CPack)
