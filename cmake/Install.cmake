# What `make install` puts on the machine, under CMAKE_INSTALL_PREFIX (and DESTDIR): the three programs, the
# manual pages, the example printer configurations and the README (and the copyright and changelog of
# Package.cmake). The Debian package holds the same files.
include(GNUInstallDirs)

# Installed directories are rwxr-xr-x whatever the umask of the build, as a package needs them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS tarvex tarvex3 tarvex-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages go out compressed, as man-db and Debian expect them.
set(TARVEX_MAN_PAGES tarvex tarvex3 tarvex-preview)
set(man_outputs)
foreach(page IN LISTS TARVEX_MAN_PAGES)
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  set(output ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${source} ${output}
                     DEPENDS ${source}
                     COMMENT "Compressing the manual page ${page}(1)"
                     VERBATIM)
  list(APPEND man_outputs ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${TARVEX_EXAMPLES_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
