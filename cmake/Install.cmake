# Installs the program, the gif tool, the handwriting animations and a desktop
# entry, so Lirvane starts from a desktop menu like any other program. The
# program reads Gifs/ from its working directory, so the entry sets it to the
# folder that holds them.
include(GNUInstallDirs)

install(TARGETS lirvane lirvane-gif RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Gifs DESTINATION ${CMAKE_INSTALL_DATADIR}/lirvane)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/lirvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
# Written at install time, so `cmake --install --prefix` puts the real paths in.
install(CODE [[
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  set(entry "$ENV{DESTDIR}${prefix}/share/applications/lirvane.desktop")
  file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Lirvane
Name[el]=Lirvane
Comment=Learn the Greek alphabet: see, hear and watch each letter being written
Exec=${prefix}/bin/lirvane
Path=${prefix}/share/lirvane
Icon=lirvane
Terminal=false
Categories=Education;Languages;
")
  message(STATUS "Installing: ${entry}")
]])
