# The versions of the programs, set here only: the generated header version.h gives them to the programs and
# the help box, and the package and its changelog take them from here.
# tarvex and tarvex-preview; then tarvex3, the front end of the next version.
set(TARVEX_VERSION 2.3a)
set(TARVEX3_VERSION 3.0)
# The release without its revision letter, as the screens of tarvex name it ("Tarvex V2.3").
string(REGEX REPLACE "[a-z]+$" "" TARVEX_RELEASE ${TARVEX_VERSION})

configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${PROJECT_BINARY_DIR}/generated/version.h @ONLY)
