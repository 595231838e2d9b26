# How the game installs (cmake --install) and packages (cpack -G DEB): the program to bin/, the resources
# to share/streakline/, a launcher entry, the icon drawn at several sizes, the AppStream metainfo and the
# manual page. The program finds its resources from where it runs, so the tree can be moved as a whole.
include(GNUInstallDirs)

# The build folder holds the program beside a link to the shipped resources, the layout the program
# looks for first, so it runs from the build as from an unpacked folder.
file(CREATE_LINK "${STREAKLINE_RESOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/resources" SYMBOLIC)
# The last place the program looks: the data folder of the prefix it was built for.
target_compile_definitions(streakline PRIVATE STREAKLINE_INSTALLED_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}")

# The home page names the component (its reverse) and is where docs/screenshots are published.
set(STREAKLINE_HOMEPAGE "https://streakline.example" CACHE STRING
  "The game's home page: the AppStream id is made from its host, the screenshots lie under <page>/screenshots")
string(REGEX REPLACE "^[a-z]+://([^/]+).*$" "\\1" homepage_host "${STREAKLINE_HOMEPAGE}")
string(REPLACE "." ";" host_parts "${homepage_host}")
list(REVERSE host_parts)
list(JOIN host_parts "." app_id_prefix)
set(STREAKLINE_APP_ID "${app_id_prefix}.Streakline")
set(DESKTOP_OUT "${CMAKE_CURRENT_BINARY_DIR}/desktop")
configure_file(desktop/streakline.desktop.in "${DESKTOP_OUT}/${STREAKLINE_APP_ID}.desktop" COPYONLY)
configure_file(desktop/streakline.metainfo.xml.in "${DESKTOP_OUT}/${STREAKLINE_APP_ID}.metainfo.xml" @ONLY)

# The icon, drawn by the game's own painter at the sizes the hicolor theme lists.
set(ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(ICON_DIR "${DESKTOP_OUT}/icons")
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES "${ICON_DIR}/${size}x${size}/apps/streakline.png")
endforeach()
add_executable(streakline_make_icon tools/MakeIcon.cpp)
target_link_libraries(streakline_make_icon PRIVATE streakline_game)
add_custom_command(OUTPUT ${ICON_FILES}
  COMMAND streakline_make_icon "${ICON_DIR}" streakline ${ICON_SIZES}
  DEPENDS streakline_make_icon
  COMMENT "Drawing the game's icon" VERBATIM)

# The manual page, made from the program's own --help and --version, so it lists the options the program
# takes. Games go to section 6.
find_program(HELP2MAN help2man)
set(MAN_PAGE "${DESKTOP_OUT}/streakline.6.gz")
if(HELP2MAN)
  add_custom_command(OUTPUT "${MAN_PAGE}"
    COMMAND "${HELP2MAN}" --no-info --section=6 "--name=an idle runner with a trail shop and a race"
      --output=${DESKTOP_OUT}/streakline.6 $<TARGET_FILE:streakline>
    COMMAND gzip -9nf "${DESKTOP_OUT}/streakline.6"
    DEPENDS streakline
    COMMENT "Writing the manual page from the program's options" VERBATIM)
else()
  message(WARNING "help2man was not found (scripts/install-deps.sh installs it): the install has no manual page")
  set(MAN_PAGE "")
endif()

# What the Debian package carries besides: its changelog (from the metainfo's release notes' version) and
# the copyright file.
set(DEBIAN_DOC_OUT "${DESKTOP_OUT}/doc")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(STREAKLINE_MAINTAINER "Streakline developers <developers@${homepage_host}>")
configure_file(desktop/changelog.in "${DEBIAN_DOC_OUT}/changelog" @ONLY)
configure_file(desktop/copyright.in "${DEBIAN_DOC_OUT}/copyright" @ONLY)
add_custom_command(OUTPUT "${DEBIAN_DOC_OUT}/changelog.gz"
  COMMAND gzip -9nkf "${DEBIAN_DOC_OUT}/changelog"
  DEPENDS "${DEBIAN_DOC_OUT}/changelog" VERBATIM)
add_custom_target(streakline_desktop_files ALL DEPENDS ${ICON_FILES} ${MAN_PAGE} "${DEBIAN_DOC_OUT}/changelog.gz")

install(TARGETS streakline RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${STREAKLINE_RESOURCE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/streakline")
install(FILES "${DESKTOP_OUT}/${STREAKLINE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${DESKTOP_OUT}/${STREAKLINE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
if(MAN_PAGE)
  install(FILES "${MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endif()
install(FILES "${DEBIAN_DOC_OUT}/changelog.gz" "${DEBIAN_DOC_OUT}/copyright"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/streakline")

if(STREAKLINE_TESTS)
  # The install tree, installed into a temporary prefix and played from there.
  add_test(NAME InstallTree COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-install.sh"
    "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(InstallTree PROPERTIES TIMEOUT 300)
endif()

# The Debian package: streakline_<version>_amd64.deb, its library dependencies found by dpkg-shlibdeps.
# The face the game draws its text with is found at run time, so its package is named by hand.
set(CPACK_PACKAGE_NAME streakline)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Streakline developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bright 3D idle runner with a trail shop and a race")
set(CPACK_PACKAGE_DESCRIPTION "Your runner races along a curving road by itself, leaving a glowing streak
behind. Tap to run faster and earn money quicker, buy faster trails, unlock a
new character with every level and, once the third trail is yours, enter the
race against seven rivals.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${STREAKLINE_HOMEPAGE}")
set(CPACK_PACKAGE_CONTACT "${STREAKLINE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
