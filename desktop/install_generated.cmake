# Run while installing: writes the launcher and the desktop entry, which name absolute paths
# under the install's prefix, straight into their places (DESTDIR honoured, both listed in the
# install manifest). Expects ZORVANE_SOURCE_DIR, ZORVANE_BINDIR, ZORVANE_LIBEXECDIR and
# ZORVANE_DATADIR.

# A path as one word of a POSIX shell: single quotes, a quote inside as '\''.
function(zorvane_shell_word path out)
  string(REPLACE "'" "'\\''" quoted "${path}")
  set(${out} "'${quoted}'" PARENT_SCOPE)
endfunction()

# A path as the program of a desktop entry's Exec key: a path with a reserved character
# (a space, for one) goes in double quotes with ", `, $ and \ escaped by a backslash; then the
# value as a whole escapes its backslashes once more and doubles every %.
function(zorvane_exec_word path out)
  set(word "${path}")
  if(word MATCHES "[\n\r]")
    message(FATAL_ERROR "a desktop entry cannot name a path with a line break: ${path}")
  endif()
  if(word MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" word "${word}")
    string(REPLACE "\"" "\\\"" word "${word}")
    string(REPLACE "`" "\\`" word "${word}")
    string(REPLACE "$" "\\$" word "${word}")
    set(word "\"${word}\"")
  endif()
  string(REPLACE "\\" "\\\\" word "${word}")
  string(REPLACE "%" "%%" word "${word}")
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

set(launcher "${CMAKE_INSTALL_PREFIX}/${ZORVANE_LIBEXECDIR}/zorvane/zorvane-launch")
zorvane_shell_word("${CMAKE_INSTALL_PREFIX}/${ZORVANE_BINDIR}/zorvane" ZORVANE_EXECUTABLE)
zorvane_exec_word("${launcher}" ZORVANE_LAUNCHER)

foreach(item "zorvane-launch.in;${launcher}"
             "zorvane.desktop.in;${CMAKE_INSTALL_PREFIX}/${ZORVANE_DATADIR}/applications/zorvane.desktop")
  list(GET item 0 template)
  list(GET item 1 target)
  set(target "$ENV{DESTDIR}${target}")
  message(STATUS "Installing: ${target}")
  configure_file("${ZORVANE_SOURCE_DIR}/${template}" "${target}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
endforeach()
file(CHMOD "$ENV{DESTDIR}${launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZORVANE_DATADIR}/applications/zorvane.desktop"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
