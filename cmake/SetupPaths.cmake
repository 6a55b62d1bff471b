# Where the installed programs find their example configurations: the directories of the install, and the
# header that gives the programs the way from their own directory to the default printer's configuration.
# Relative, so that one build serves `make install` under any PREFIX or DESTDIR and the package under /usr.
include(GNUInstallDirs)

set(TARVEX_EXAMPLES_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tarvex/examples)
# The example that a plain `tarvex` uses when the user has no configuration of their own.
set(TARVEX_DEFAULT_PRINTER epson9)

file(RELATIVE_PATH TARVEX_DEFAULT_PRINTER_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tarvex/examples/${TARVEX_DEFAULT_PRINTER})
configure_file(${PROJECT_SOURCE_DIR}/cmake/setup_paths.h.in ${PROJECT_BINARY_DIR}/generated/setup_paths.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
