# Desktop integration and the Debian package. `cmake --install` installs the
# same files that `cpack -G DEB` (scripts/package) puts into the package.

# The AppStream id names the metainfo file too; it stays the same from one
# release to the next, or software centres take the program for a new one.
set(VOKATEL_APPSTREAM_ID invalid.vokatel.Vokatel)

# The man page carries the program's version; it and the changelog are
# shipped compressed, as Debian wants them.
set(VOKATEL_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vokatel.1 ${VOKATEL_PACKAGING_OUT}/vokatel.1 @ONLY)
find_program(VOKATEL_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${VOKATEL_PACKAGING_OUT}/vokatel.1.gz
  COMMAND ${VOKATEL_GZIP} -9nkf vokatel.1
  DEPENDS ${VOKATEL_PACKAGING_OUT}/vokatel.1
  WORKING_DIRECTORY ${VOKATEL_PACKAGING_OUT}
  VERBATIM)
# gzip -n leaves the name and time out, so the same changelog gives the same bytes.
add_custom_command(
  OUTPUT ${VOKATEL_PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/changelog changelog
  COMMAND ${VOKATEL_GZIP} -9nf changelog
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  WORKING_DIRECTORY ${VOKATEL_PACKAGING_OUT}
  VERBATIM)
add_custom_target(vokatel_packaging_files ALL
  DEPENDS ${VOKATEL_PACKAGING_OUT}/vokatel.1.gz ${VOKATEL_PACKAGING_OUT}/changelog.gz)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/vokatel.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VOKATEL_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VOKATEL_PACKAGING_OUT}/vokatel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VOKATEL_PACKAGING_OUT}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vokatel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vokatel)
set(CPACK_PACKAGE_VENDOR "Vokatel Developers")
set(CPACK_PACKAGE_CONTACT "Vokatel Developers <dev@vokatel.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "phone dialer and call logger with address books")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vokatel keeps telephone address books, dials their numbers through a\n"
  "Hayes-compatible modem on a serial port (or lets you dial by hand), times\n"
  "each call and writes it to a plain-text call log of the book.\n"
  "\n"
  "Around that it keeps appointment books with a month calendar, an alarm\n"
  "clock, a world clock, speed-dial panels, calling cards, job codes for\n"
  "billing, notes, address listings and envelope printing.")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the programs Vokatel starts by name.
# xdg-open is the default editor and word processor. The SIP line adds
# baresip-core, its telephone, here.
set(VOKATEL_DEB_RECOMMENDS xdg-utils baresip-core)
list(JOIN VOKATEL_DEB_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
include(CPack)
