# After `cmake --install`: cmake -DMANIFEST=<build>/install_manifest.txt -DRECORD=<file> -P RecordInstall.cmake
# Adds the files just installed, with DESTDIR in front as they lie on disk, to RECORD, the list that
# Uninstall.cmake removes. The manifest names them without DESTDIR and holds only the latest install; the
# record keeps every install since the last uninstall, each file once.
if(NOT MANIFEST OR NOT RECORD)
  message(FATAL_ERROR "usage: cmake -DMANIFEST=<install manifest> -DRECORD=<record> -P RecordInstall.cmake")
endif()
file(STRINGS "${MANIFEST}" installed)
set(recorded)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" recorded)
endif()
foreach(path IN LISTS installed)
  get_filename_component(path "$ENV{DESTDIR}${path}" ABSOLUTE)
  list(APPEND recorded "${path}")
endforeach()
list(REMOVE_DUPLICATES recorded)
list(JOIN recorded "\n" text)
file(WRITE "${RECORD}" "${text}\n")
