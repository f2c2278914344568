# SPDX-License-Identifier: GPL-3.0-or-later
# The race fingerprint: one hash over every file that decides how a race
# runs from its recorded inputs, so a replay recorded by one build is
# played only by a build whose races run the same.
#
# What it covers: the race rules and the level tables (levels/), the
# pictures' sizes the sprites take (art/manifest.tsv), the random
# generator, the sprite engine and the rounding (platform/game), the tape
# and the way the level host gives a tape's characters and frames, the
# clock's raise at each hand-off and the replay's own layout (shared/).
# Any change of one of these files, a comment's too, makes a new
# fingerprint: a replay of a build that differs only there is refused
# rather than risked.  What it cannot see: the compiler and its options
# (a build that rounds floating point otherwise, e.g. with fused
# multiply-adds enabled, would give another race from the same files);
# the standard library (the race uses none of its algorithms that may
# differ: the generator and the rounding are our own, and ./test.sh runs
# the golden races under libc++ as well); and a file that decides the race
# but is not listed.  For the last, the levels' CMakeLists checks that each
# of its sources is either listed here or named as deciding nothing.

# Files of the tree, relative to its root.
set(TRASSA_RACE_RULES
  art/manifest.tsv
  levels/close.cpp levels/commands.cpp levels/frame.cpp levels/frame_picture.h levels/hud.cpp
  levels/hud_leave.cpp levels/hud_leave.h levels/hud_text.h levels/level_config.h levels/level_configs.cpp
  levels/level_form.h levels/moto.cpp levels/obstacle.cpp levels/obstacle.h levels/race_state.h
  levels/replay_run.cpp levels/replay_run.h levels/scenery.cpp levels/shooting.cpp levels/sprites.h
  levels/start.cpp levels/step_rule.cpp levels/step_rule.h
  platform/game/image_list.cpp platform/game/image_list.h platform/game/level_host.cpp
  platform/game/level_host.h platform/game/race_tape.cpp platform/game/race_tape.h platform/game/random.cpp
  platform/game/random.h platform/game/rounding.cpp platform/game/rounding.h platform/game/sprite_engine.cpp
  platform/game/sprite_engine.h platform/game/timer.cpp platform/game/timer.h
  shared/hand_off.cpp shared/replay_file.cpp shared/replay_file.h)

# trassa_race_fingerprint(<output header>): the rule that writes the header
# (namespace trassa::shared, kRaceFingerprint, 64 hex digits) whenever one
# of the files changes, and the target trassa_race_fingerprint that makes
# it, for libraries of other folders built from the same sources.
function(trassa_race_fingerprint output)
  set(inputs "")
  foreach(file IN LISTS TRASSA_RACE_RULES)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${file})
      message(FATAL_ERROR "race fingerprint: ${file}, listed in cmake/race_fingerprint.cmake, does not exist")
    endif()
    list(APPEND inputs ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  list(JOIN TRASSA_RACE_RULES "," files)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DOUTPUT=${output} -DFILES=${files}
            -P ${PROJECT_SOURCE_DIR}/cmake/race_fingerprint_write.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/race_fingerprint_write.cmake
    COMMENT "The race fingerprint"
    VERBATIM)
  add_custom_target(trassa_race_fingerprint DEPENDS ${output})
endfunction()

# trassa_check_race_rules(<folder relative to the root> SOURCES ... NOT_DECIDING ...):
# stops the configuration when a source of the folder is neither one of the
# race's files nor named as deciding nothing of a race.
function(trassa_check_race_rules folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;NOT_DECIDING" ${ARGN})
  set(unlisted "")
  foreach(source IN LISTS ARG_SOURCES)
    if(NOT "${folder}/${source}" IN_LIST TRASSA_RACE_RULES AND NOT source IN_LIST ARG_NOT_DECIDING)
      list(APPEND unlisted ${folder}/${source})
    endif()
  endforeach()
  if(unlisted)
    list(JOIN unlisted ", " text)
    message(FATAL_ERROR "${text}: neither in the race fingerprint (cmake/race_fingerprint.cmake) nor named as "
                        "deciding nothing of a race")
  endif()
endfunction()
