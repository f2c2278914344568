# SPDX-License-Identifier: GPL-3.0-or-later
# Run while installing: writes a file that names installed paths, which are
# known only then (`cmake --install --prefix` may change the prefix).
#
# trassa_install_with_prefix(TEMPLATE DEST BINDIR GAMEDIR GZIP)
#   TEMPLATE  the file, with @TRASSA_COMMAND@ (the trassa command's absolute
#             path) and @TRASSA_GAME_DIR@ (the game folder's) still in it
#   DEST      where it goes, relative to the prefix (below DESTDIR, if set)
#   GZIP      the gzip program to compress it with (-9n), or "" for none
function(trassa_install_with_prefix template dest bindir gamedir gzip)
  string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
  file(READ "${template}" text)
  string(REPLACE "@TRASSA_COMMAND@" "${prefix}/${bindir}/trassa" text "${text}")
  string(REPLACE "@TRASSA_GAME_DIR@" "${prefix}/${gamedir}" text "${text}")
  set(target "$ENV{DESTDIR}${prefix}/${dest}")
  get_filename_component(folder "${target}" DIRECTORY)
  # Each folder made here is 0755, whatever the umask.
  set(missing "")
  set(up "${folder}")
  while(NOT EXISTS "${up}")
    list(PREPEND missing "${up}")
    get_filename_component(up "${up}" DIRECTORY)
  endwhile()
  foreach(made IN LISTS missing)
    file(MAKE_DIRECTORY "${made}")
    file(CHMOD "${made}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                     WORLD_READ WORLD_EXECUTE)
  endforeach()
  message(STATUS "Installing: ${target}")
  if(gzip)
    file(WRITE "${target}.plain" "${text}")
    execute_process(COMMAND "${gzip}" -9nc "${target}.plain" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
    file(REMOVE "${target}.plain")
    if(failed)
      message(FATAL_ERROR "cannot compress ${target}")
    endif()
  else()
    file(WRITE "${target}" "${text}")
  endif()
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${target}" PARENT_SCOPE)
endfunction()
