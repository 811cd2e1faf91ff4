# `cmake --install <build> --prefix P`: the game and the creator in P/bin; the packaged assets
# and the generated art in P/share/lumora/assets and P/share/lumora/assets-gen, where the
# programs look for them (src/data/Resources.h); the desktop entries, the icons at 16 to 512
# pixels and the AppStream metainfo where desktops find them. CPack makes a Debian package of the
# same tree (scripts/package.sh).
if(NOT LUMORA_GAME)
  return()
endif()
include(GNUInstallDirs)

set(LUMORA_VERSION 0.1.0)
set(LUMORA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)

# The icon is drawn at build time, one picture per size.
add_executable(lumora-icons ${packaging}/IconMaker.cpp)
target_link_libraries(lumora-icons PRIVATE lumora_creator)
lumora_target_defaults(lumora-icons)
set(icons_dir ${CMAKE_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${icons_dir}/icons.stamp
  COMMAND lumora-icons ${icons_dir} ${LUMORA_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${icons_dir}/icons.stamp
  DEPENDS lumora-icons
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(lumora-icon-files ALL DEPENDS ${icons_dir}/icons.stamp)

install(TARGETS lumora lumora-creator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/assets)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets-gen/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/assets-gen
        PATTERN generated.stamp EXCLUDE)
install(FILES ${packaging}/org.lumora.Lumora.desktop ${packaging}/org.lumora.Lumora.Creator.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/org.lumora.Lumora.metainfo.xml ${CMAKE_BINARY_DIR}/org.lumora.Lumora.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.lumora.Lumora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${LUMORA_ICON_SIZES})
  install(FILES ${icons_dir}/${size}x${size}/lumora.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${LUMORA_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumora")
set(CPACK_PACKAGE_CONTACT "Lumora developers <lumora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mahjong-solitaire tile matching game and its level creator")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)  # the text font, read from the system
# The game opens libcurl itself when it fetches (shlibdeps cannot see it); without it it plays offline.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4 | libcurl4t64")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

if(LUMORA_TESTS)
  # This build installed into a scratch root: the game plays a level from there with no variable
  # pointing at the build tree. The Debian package is checked the same way by scripts/package.sh
  # (packing this build's sanitizer binaries would cost the test command half a minute).
  add_test(NAME lumora_install_autoplay
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -P ${packaging}/CheckInstall.cmake)
  set_tests_properties(lumora_install_autoplay PROPERTIES TIMEOUT 600)
endif()
