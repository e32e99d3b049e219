# The installed game: the program in bin/, its assets in share/quorvel (where it looks for them, beside its
# bin/), and what a desktop needs to list it: a launcher entry, icons, AppStream metadata and a man page.
# `make package` turns the same install into a Debian package.

include(GNUInstallDirs)

# The one reverse-DNS name of the game: the launcher entry, the icon and the metadata are all named by it.
set(QV_APP_ID io.github.quorvel.Quorvel)

# The icon drawn by the art generator at every size of the hicolor theme, in that theme's layout.
set(QV_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(QV_ICON_STAMP ${CMAKE_BINARY_DIR}/icons.stamp)
add_custom_command(
    OUTPUT ${QV_ICON_STAMP}
    COMMAND artgen --icons ${QV_ICON_DIR} ${QV_APP_ID}
    COMMAND ${CMAKE_COMMAND} -E touch ${QV_ICON_STAMP}
    DEPENDS artgen
    COMMENT "Drawing the launcher icon")

# The man page is made from the program's own --help, so the two never disagree.
find_program(QV_HELP2MAN help2man REQUIRED)
set(QV_MAN_PAGE ${CMAKE_BINARY_DIR}/man/quorvel.6)
add_custom_command(
    OUTPUT ${QV_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${QV_HELP2MAN} --no-info --section 6 --include ${CMAKE_SOURCE_DIR}/packaging/quorvel.h2m
            --output ${QV_MAN_PAGE} $<TARGET_FILE:quorvel>
    DEPENDS quorvel ${CMAKE_SOURCE_DIR}/packaging/quorvel.h2m
    COMMENT "Writing the man page")

# Everything an install copies, built with the rest.
add_custom_target(qv_install_files ALL DEPENDS quorvel qv_assets ${QV_ICON_STAMP} ${QV_MAN_PAGE})

install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QV_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel PATTERN ".stamp" EXCLUDE)
install(FILES packaging/${QV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${QV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QV_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${QV_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package. Its library dependencies are read off the program by dpkg-shlibdeps; the fonts are
# opened by name at run time (platform/sdl/font_chain.cpp), so they are listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-matching puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick picture tiles off a heap stacked in up to fourteen layers into a queue of seven slots: three \
alike vanish, and a stage is cleared when the board is empty, or lost when the queue fills. 1,500 stages in \
76 chapters, items, a daily bonus, unlockable skins and pictures, and a level editor.")
set(CPACK_PACKAGE_CONTACT "The Quorvel team <team@quorvel.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders made by the install get the usual modes, whatever the umask of the one who builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quorvel/quorvel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
include(CPack)

add_test(NAME install_test
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${QV_APP_ID}
                 ${PROJECT_VERSION})
