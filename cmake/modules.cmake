# SPDX-License-Identifier: GPL-3.0-or-later
# The modules of the game and what each one may see.
#
# A module is a static library made of the files of one folder.  The headers
# it offers its dependents are listed (HEADERS) and linked, one by one, into
# an include folder of its own below ${TRASSA_INCLUDE_DIR}, at their path in
# the tree ("platform/game/canvas.h").  A module that links another sees the
# listed headers of that one, and of what that one links PUBLIC (DEPS), and
# nothing else of the tree; third-party libraries reach it the same way.
# Platform libraries link SDL, X11 and their kind PRIVATE (PRIVATE_DEPS), so
# the game code above them (levels/, shared/, launcher/) cannot include them.
# A module's own sources see every header of its folder, internal/ ones too.
#
# Tests, benchmarks and the fuzz targets see the whole tree
# (trassa_test_code): they check the internals too.

set(TRASSA_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)

# trassa_module_headers(<target> <INTERFACE|PUBLIC> <folder> HEADERS <header>... [GENERATED <file>...])
# Links each header (relative to <folder>) into the target's include folder
# and gives the folder to the target's dependents.  GENERATED: files of the
# build folder offered as headers of <folder>, under their file name.
function(trassa_module_headers target scope folder)
  cmake_parse_arguments(ARG "" "" "HEADERS;GENERATED" ${ARGN})
  set(root ${TRASSA_INCLUDE_DIR}/${target})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
  # Made afresh, so a header taken off the list is no longer seen.
  file(REMOVE_RECURSE ${root})
  set(missing "")
  foreach(header IN LISTS ARG_HEADERS)
    if(NOT EXISTS ${folder}/${header})
      list(APPEND missing ${rel}/${header})
      continue()
    endif()
    get_filename_component(dir ${root}/${rel}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${folder}/${header} ${root}/${rel}/${header} SYMBOLIC)
  endforeach()
  if(missing)
    list(JOIN missing ", " missing_text)
    message(FATAL_ERROR "${target}: the listed headers ${missing_text} do not exist")
  endif()
  foreach(file IN LISTS ARG_GENERATED)
    get_filename_component(name ${file} NAME)
    file(MAKE_DIRECTORY ${root}/${rel})
    file(CREATE_LINK ${file} ${root}/${rel}/${name} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${target} ${scope} ${root})
endfunction()

# trassa_library(<name> SOURCES ... [HEADERS ...] [GENERATED_HEADERS ...]
#                [DEPS ...] [PRIVATE_DEPS ...] [FOLDER <dir>])
#   SOURCES, HEADERS    files of FOLDER (the current source folder unless given)
#   HEADERS             the headers its dependents may include
#   GENERATED_HEADERS   files of the build folder offered as headers of FOLDER
#   DEPS                what its listed headers use: its dependents get them too
#   PRIVATE_DEPS        what only its own sources use
function(trassa_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;HEADERS;GENERATED_HEADERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${folder}/ REGEX "^[^/]")
  add_library(${name} STATIC ${ARG_SOURCES})
  trassa_module_headers(${name} PUBLIC ${folder} HEADERS ${ARG_HEADERS} GENERATED ${ARG_GENERATED_HEADERS})
  # Its own folder as a whole, at its path in the tree.
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
  set(own ${TRASSA_INCLUDE_DIR}/${name}.own)
  get_filename_component(parent ${own}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${own}/${rel} SYMBOLIC)
  target_include_directories(${name} PRIVATE ${own})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  trassa_warnings(${name})
endfunction()

# Test, benchmark and fuzz code: sees every header of the tree.
function(trassa_test_code target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Game code (levels/, shared/, launcher/) never uses SDL or X11: only
# platform/ does.  Linking them PRIVATE keeps their include folders away
# from it, but their headers lie in the compiler's own search path too
# (<SDL2/SDL.h>, <X11/Xlib.h>).  So game code gets a folder, searched
# before that path, in which each of those headers is one that stops the
# build with this rule.
function(trassa_game_code target)
  set(forbidden ${TRASSA_INCLUDE_DIR}/game_code_forbidden)
  get_property(made GLOBAL PROPERTY TRASSA_GAME_CODE_FORBIDDEN_MADE)
  if(NOT made)
    file(REMOVE_RECURSE ${forbidden})
    set(headers "")
    foreach(dir IN LISTS SDL2_INCLUDE_DIRS)
      if(dir MATCHES "/SDL2$")
        # The installed headers, not sources of ours.
        get_filename_component(parent ${dir} DIRECTORY)
        file(GLOB sdl_headers RELATIVE ${parent} ${dir}/*.h)
        list(APPEND headers ${sdl_headers})
      endif()
    endforeach()
    find_path(TRASSA_X11_PARENT X11/Xlib.h)
    if(TRASSA_X11_PARENT)
      file(GLOB_RECURSE x11_headers RELATIVE ${TRASSA_X11_PARENT} ${TRASSA_X11_PARENT}/X11/*.h)
      list(APPEND headers ${x11_headers})
    endif()
    if(NOT "SDL2/SDL.h" IN_LIST headers)
      message(FATAL_ERROR "trassa_game_code: SDL2's headers are not where pkg-config says (${SDL2_INCLUDE_DIRS})")
    endif()
    foreach(header IN LISTS headers)
      file(WRITE ${forbidden}/${header}
           "#error \"<${header}>: game code (levels/, shared/, launcher/) never uses SDL or X11, only platform/ does\"\n")
    endforeach()
    set_property(GLOBAL PROPERTY TRASSA_GAME_CODE_FORBIDDEN_MADE TRUE)
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${forbidden})
endfunction()
