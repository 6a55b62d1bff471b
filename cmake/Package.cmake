# `make deb`: the Debian package of what Install.cmake installs, made by CPack from the built tree.
set(TARVEX_VERSION 2.3a)
set(TARVEX_MAINTAINER "Tarvex maintainers <maintainers@users.noreply.c-seed-e7efabcf.example>"
    CACHE STRING "The Maintainer field of the Debian package")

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
