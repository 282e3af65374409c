# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package from the same install rules. scripts/deb.sh builds the program with Debian's
# hardening flags (dpkg-buildflags) and packages it: cpack -G DEB in its build folder.
set(CPACK_PACKAGE_NAME zorv)
set(CPACK_PACKAGE_VENDOR "The Zorv developers")
set(CPACK_PACKAGE_CONTACT "Zorv developers <zorv-devel@lists.zorv.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Personal list of radio and TV broadcasts to be reminded of or to record")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zorv.example.org")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories made on the way to an installed file get the usual permissions whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The first Debian revision of each version; packaging/debian/changelog names it too.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description, below the summary; CPack indents its lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zorv keeps a sorted list of radio and TV broadcasts: each entry has a date,
a start and an end time, a four-character channel, a record mark (record,
do not record, undecided) and a title. Entries are edited in dialogs that
keep the end time and the duration consistent, found by date or text,
printed, and moved between lists through the clipboard.

While it runs, Zorv reminds of each broadcast shortly before it starts with
a desktop notification, and shows recordings that clash. Programmes can be
added from an XMLTV TV guide, and the list can be written to an iCalendar
file, in the window or from the command line.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon engine is a plugin, which the library scan does not see (the X11 platform plugin comes
# with libqt6gui6, which the scan finds).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
# The copyright file and the changelog, which Debian keeps in the package's documentation folder.
set(CPACK_ZORV_DEBIAN_FILES ${PROJECT_SOURCE_DIR}/packaging/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ZorvDebianDocs.cmake)
include(CPack)
