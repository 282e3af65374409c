# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once the files are staged: adds the Debian package's copyright file and its changelog
# (compressed as Debian wants it: gzip -9 without a name or a time stamp) to usr/share/doc/zorv, and
# its lintian overrides.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(share "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
set(doc "${share}/doc/${CPACK_PACKAGE_NAME}")
set(overrides "${share}/lintian/overrides")
file(MAKE_DIRECTORY "${doc}" "${overrides}")
# Whatever the umask, as the install rules' folders.
file(CHMOD "${share}/doc" "${doc}" "${share}/lintian" "${overrides}"
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE "${CPACK_ZORV_DEBIAN_FILES}/copyright" "${doc}/copyright")
execute_process(COMMAND gzip -9 -n -c "${CPACK_ZORV_DEBIAN_FILES}/changelog"
  OUTPUT_FILE "${doc}/changelog.Debian.gz" COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${CPACK_ZORV_DEBIAN_FILES}/lintian-overrides" "${overrides}/${CPACK_PACKAGE_NAME}")
file(CHMOD "${doc}/copyright" "${doc}/changelog.Debian.gz" "${overrides}/${CPACK_PACKAGE_NAME}"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
