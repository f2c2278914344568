# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DROOT=<tree> -DOUTPUT=<header> -DFILES=<a,b,...> -P race_fingerprint_write.cmake
# Writes the header with the SHA-256 over the listed files (each one's
# path and the SHA-256 of its bytes, in the order given); the header is
# rewritten only when the fingerprint changed.
string(REPLACE "," ";" files "${FILES}")
set(summary "")
foreach(file IN LISTS files)
  file(SHA256 ${ROOT}/${file} hash)
  string(APPEND summary "${file} ${hash}\n")
endforeach()
string(SHA256 fingerprint "${summary}")
set(text "// Made by cmake/race_fingerprint_write.cmake; do not edit.\n#pragma once\n#include <string_view>\n\nnamespace trassa::shared {\n// Of the files in cmake/race_fingerprint.cmake.\ninline constexpr std::string_view kRaceFingerprint = \"${fingerprint}\";\n}  // namespace trassa::shared\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
