# `make deb`: the Debian package of what Install.cmake installs, made by CPack from the built tree.
set(TARVEX_MAINTAINER "Tarvex maintainers <maintainers@users.noreply.c-seed-e7efabcf.example>"
    CACHE STRING "The Maintainer field of the Debian package")

# The licence and the changelog as Debian keeps them in /usr/share/doc/tarvex/ (`make install` puts them in
# share/doc/tarvex/ too): copyright in the machine-readable format, with the text of LICENSE, and the changelog
# of a native package, compressed with gzip -9n.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(TARVEX_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
# A field's continuation lines begin with a blank; an empty line is written " .".
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " TARVEX_LICENCE_TEXT " ${licence_text}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
                   COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${PROJECT_BINARY_DIR}/doc/changelog
                           ${PROJECT_BINARY_DIR}/doc/changelog.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
                   COMMENT "Compressing the changelog"
                   VERBATIM)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VERSION ${TARVEX_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARVEX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides what dpkg-shlibdeps finds: the preview draws its pages in the DejaVu fonts, and without them falls
# back to a crude font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# `lp` from CUPS is the usual way to a networked or USB printer (VARN_LPT1='|lp -d NAME -o raw').
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "typewriter-style word processor for dot-matrix printers")
# The long description under the summary line; a line of "." is an empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvex is for people who still print on a 9-pin or 24-pin dot-matrix
printer driven by escape codes (Epson ESC/P, IBM Proprinter). In Line mode
it works like an electric typewriter: every finished line goes to the printer
at once. In File and Screen modes a document is edited on an 80 x 25 text
screen and printed in pages. Every printer effect and control is a macro of
byte codes written in VARN.CFG; example configurations for Epson 9-pin and
24-pin and IBM Proprinter printers are included.
.
The package holds tarvex, the front end of its version 3 (tarvex3), and
tarvex-preview, which draws the pages a printer would print from the bytes
tarvex sends (PDF or PNG) or explains every printer command in them.")

# The package is made from the tree as built: packaging builds nothing (`make deb` builds first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
