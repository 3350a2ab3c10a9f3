# The Debian package, made by CPack's DEB generator from the install rules:
# `cpack -G DEB` in a build folder, or scripts/package for build/.
#
# lintian passes the package with no errors; the package test
# (tests/package) fails on any error and on any warning not listed here.
# Warnings accepted, and why: none at present (list each with its reason).
set(CORVANE_LINTIAN_ACCEPTED "")

# The maintainer mail and the home page live at the project's web address.
set(corvane_web_address ${CORVANE_WEB_ADDRESS})

# Debian wants 0755 folders in the package whatever the packager's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The copyright file and a changelog, which every Debian package carries in
# its doc folder. The changelog's one entry takes the version from project()
# and its date from SOURCE_DATE_EPOCH, else from the last commit, so that the
# same sources give the same package.
set(corvane_pkg_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/corvane)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE corvane_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE corvane_git_status ERROR_QUIET)
  if(corvane_git_status EQUAL 0 AND corvane_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${corvane_commit_time})
  endif()
endif()
string(TIMESTAMP CORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(CORVANE_MAINTAINER "Corvane maintainers <maintainers@${corvane_web_address}>")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in
               ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in
               ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/gzip.cmake)
corvane_gzip(corvane_pkg_changelog ${CMAKE_BINARY_DIR}/packaging/changelog
             ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${corvane_pkg_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Halvern)
set(CPACK_PACKAGE_CONTACT "${CORVANE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${corvane_web_address}/")
# Libraries found by dpkg-shlibdeps (libmpg123, libmp3lame, ...) are added
# to these: the player needs the
# GStreamer plugins that decode MP3, which no binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good")
# The window's Song-style font; without it the default GUI font is used.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut a stretch of an MP3 file into a ring tone")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Corvane copies one stretch of an MP3 file, from a start time to an end
time, into a new MP3 file byte for byte, without decoding the audio, and
ends the new file with an ID3v1 tag (title, artist, album, comment).
.
The window program, corvane, has a built-in player (GStreamer) to find the
start and the end of the stretch; its labels are in Chinese. corvane-cut
does the same cut from the command line, has an exact mode that cuts any
MP3 file frame by frame to a fraction of a second, and shows what it sees
in a file with --info.")
include(CPack)
