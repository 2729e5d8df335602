# Installs the programs, the handwriting animations, the reading tables and
# recordings, the icon at every size of the desktop's icon theme, a desktop
# entry and the AppStream metainfo in every language of po/ (the catalogues
# install from po/CMakeLists.txt), the manual pages and the package documents,
# so Lirvane starts from a desktop menu and shows in a software centre like any
# other program. Everything is found relative to the prefix, so any prefix will
# do.
include(GNUInstallDirs)
# What has no component of its own is the program's package; the GIF
# library's parts name theirs (gif/capi/CMakeLists.txt).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME lirvane)

# The project's web domain: the home page, the screenshot's address and the
# AppStream id (the domain reversed, then "lirvane") come from it.
set(LIRVANE_DOMAIN "lirvane.example" CACHE STRING "The project's web domain")
string(REPLACE "." ";" lirvane_domain_parts "${LIRVANE_DOMAIN}")
list(REVERSE lirvane_domain_parts)
list(JOIN lirvane_domain_parts "." lirvane_domain_reversed)
set(LIRVANE_APPSTREAM_ID "${lirvane_domain_reversed}.lirvane")
set(LIRVANE_HOMEPAGE "https://${LIRVANE_DOMAIN}/")
set(LIRVANE_MAINTAINER "Lirvane developers <developers@${LIRVANE_DOMAIN}>")

install(TARGETS lirvane lirvane-gif RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What lirvane-gif render, frames and play start (tools/gif/PrivatePrograms.cpp looks there).
install(TARGETS lirvane-gif-draw lirvane-gif-play RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lirvane)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Gifs DESTINATION ${CMAKE_INSTALL_DATADIR}/lirvane)
# The reading tables and the words' recordings (letters/AnimationFiles.h finds them).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/reading DESTINATION ${CMAKE_INSTALL_DATADIR}/lirvane)
# Drawn at each size by assets/tools/make_desktop_icons.py.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/hicolor/${size}x${size}/lirvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Texts that carry the version or the domain, made at configure time; manual
# pages and the change log go in compressed, as the system keeps them.
set(lirvane_desktop ${PROJECT_SOURCE_DIR}/assets/desktop)
set(lirvane_made ${PROJECT_BINARY_DIR}/desktop)
set(VERSION ${PROJECT_VERSION})
set(SCREENSHOT_URL "${LIRVANE_HOMEPAGE}screenshot.png")
set(HOMEPAGE "${LIRVANE_HOMEPAGE}")
set(MAINTAINER "${LIRVANE_MAINTAINER}")
set(APPSTREAM_ID "${LIRVANE_APPSTREAM_ID}")
configure_file(${lirvane_desktop}/lirvane.metainfo.xml ${lirvane_made}/untranslated/${LIRVANE_APPSTREAM_ID}.metainfo.xml
               @ONLY)
configure_file(${lirvane_desktop}/changelog.in ${lirvane_made}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/lirvane.1 ${lirvane_made}/lirvane.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/lirvane-gif.1 ${lirvane_made}/lirvane-gif.1 @ONLY)
set(lirvane_compressed "")
foreach(text lirvane.1 lirvane-gif.1 changelog)
  add_custom_command(OUTPUT ${lirvane_made}/${text}.gz
                     COMMAND gzip -9n -c ${lirvane_made}/${text} > ${lirvane_made}/${text}.gz
                     DEPENDS ${lirvane_made}/${text} VERBATIM)
  list(APPEND lirvane_compressed ${lirvane_made}/${text}.gz)
endforeach()
add_custom_target(lirvane_compressed_texts ALL DEPENDS ${lirvane_compressed})

# The desktop entry's template and the metainfo with the names and texts of
# the catalogues' languages (po/merge.sh).
set(lirvane_catalogue_files "")
file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS lirvane_languages REGEX "^[^#]")
foreach(language ${lirvane_languages})
  list(APPEND lirvane_catalogue_files ${PROJECT_SOURCE_DIR}/po/${language}.po)
endforeach()
add_custom_command(OUTPUT ${lirvane_made}/lirvane.desktop.in ${lirvane_made}/${LIRVANE_APPSTREAM_ID}.metainfo.xml
  COMMAND ${CMAKE_COMMAND} -E env MSGFMT=${LIRVANE_MSGFMT} sh po/merge.sh desktop
          ${lirvane_desktop}/lirvane.desktop.in ${lirvane_made}/lirvane.desktop.in
  COMMAND ${CMAKE_COMMAND} -E env MSGFMT=${LIRVANE_MSGFMT} sh po/merge.sh xml
          ${lirvane_made}/untranslated/${LIRVANE_APPSTREAM_ID}.metainfo.xml
          ${lirvane_made}/${LIRVANE_APPSTREAM_ID}.metainfo.xml
  DEPENDS ${lirvane_desktop}/lirvane.desktop.in ${lirvane_made}/untranslated/${LIRVANE_APPSTREAM_ID}.metainfo.xml
          ${PROJECT_SOURCE_DIR}/po/merge.sh ${PROJECT_SOURCE_DIR}/po/LINGUAS ${lirvane_catalogue_files}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
add_custom_target(lirvane_translated_entries ALL
  DEPENDS ${lirvane_made}/lirvane.desktop.in ${lirvane_made}/${LIRVANE_APPSTREAM_ID}.metainfo.xml)

install(FILES ${lirvane_made}/${LIRVANE_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${lirvane_made}/lirvane.1.gz ${lirvane_made}/lirvane-gif.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${lirvane_desktop}/copyright ${lirvane_made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lirvane)

# The desktop entry names the installed program by its full path, so it is
# written at install time, when the prefix is known (`cmake --install --prefix`).
install(CODE "set(lirvane_entry_template \"${lirvane_made}/lirvane.desktop.in\")
set(lirvane_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(lirvane_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${lirvane_datadir}/applications/lirvane.desktop")
  file(READ "${lirvane_entry_template}" text)
  string(REPLACE "@BINDIR@" "${CMAKE_INSTALL_PREFIX}/${lirvane_bindir}" text "${text}")
  string(REPLACE "@DATADIR@" "${CMAKE_INSTALL_PREFIX}/${lirvane_datadir}" text "${text}")
  file(WRITE "${entry}" "${text}")
  # Listed in install_manifest.txt with the files installed the ordinary way.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
  message(STATUS "Installing: ${entry}")
]])
