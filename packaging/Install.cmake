# Installing Qelvo like any Linux desktop game (cmake --install, GNUInstallDirs) and its Debian package
# (cpack -G DEB). Included from the top-level CMakeLists.txt.
include(GNUInstallDirs)

set(QELVO_APP_ID org.qelvo.Qelvo)
set(QELVO_ICON_SIZES 16 22 24 32 48 64 128 256)
target_compile_definitions(qelvo PRIVATE QELVO_APP_ID="${QELVO_APP_ID}")

# The menu icons are the program's own icon, rendered by our picture code at build time.
add_executable(qelvo_render_icons src/app/render_icons.cpp)
target_link_libraries(qelvo_render_icons PRIVATE qelvo_ui)
set(QELVO_ICON_FILES)
foreach(size ${QELVO_ICON_SIZES})
  list(APPEND QELVO_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${QELVO_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${QELVO_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:qelvo_render_icons> ${CMAKE_BINARY_DIR}/icons ${QELVO_APP_ID} ${QELVO_ICON_SIZES}
  DEPENDS qelvo_render_icons
  COMMENT "Rendering the program icon")

# Debian wants its manual page and changelog compressed, without a time stamp.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/qelvo.6.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${CMAKE_SOURCE_DIR}/packaging/qelvo.6 > ${CMAKE_BINARY_DIR}/qelvo.6.gz
  DEPENDS packaging/qelvo.6)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS packaging/changelog)
add_custom_target(qelvo_install_files ALL
  DEPENDS ${QELVO_ICON_FILES} ${CMAKE_BINARY_DIR}/qelvo.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)

# Debian keeps games in /usr/games (./dev package sets it); elsewhere the command goes to bin.
set(QELVO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Folder of the qelvo command, relative to the install prefix")
install(TARGETS qelvo RUNTIME DESTINATION ${QELVO_INSTALL_BINDIR})
# The picture helper is the program's alone: it goes where programs keep what only they run, and the
# program finds it from its own folder, wherever the prefix is.
set(QELVO_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/qelvo CACHE STRING
    "Folder of the qelvo-picture helper, relative to the install prefix")
install(TARGETS qelvo-picture RUNTIME DESTINATION ${QELVO_INSTALL_HELPERDIR})
file(RELATIVE_PATH QELVO_HELPER_FROM_PROGRAM /prefix/${QELVO_INSTALL_BINDIR} /prefix/${QELVO_INSTALL_HELPERDIR})
target_compile_definitions(qelvo_ui PRIVATE QELVO_PICTURE_HELPER_FROM_PROGRAM="${QELVO_HELPER_FROM_PROGRAM}")
install(FILES packaging/${QELVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${QELVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/qelvo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qelvo)

set(CPACK_PACKAGE_NAME qelvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Qelvo developers")
set(CPACK_PACKAGE_CONTACT "The Qelvo developers <dev@qelvo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese card game against three computer players")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The whole interface is Chinese: without a CJK font every text is a row of boxes, so the font is a
# dependency, not a recommendation (minimal installs leave recommendations out). CPack appends the
# shared libraries' dependencies to this line.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
# The synopsis is the summary above; CPack indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Qelvo is a Chinese card game for one player on the desktop. You sit at the
bottom of a green table against three computer players; each seat holds five
cards, and you answer the card put down before you with one of the current
suit, of the same rank, a joker or a wild card, or cover a card face down.
The lowest score wins the round; a game ends when a total passes 200.")
include(CPack)
