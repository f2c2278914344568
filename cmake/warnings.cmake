# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings are errors on the project's own code (not on third-party headers,
# which are included as system headers through their imported targets).
function(trassa_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 reports std::string concatenations inlined at -O2 as overlapping
  # copies (-Wrestrict, GCC bug 105651); the warning is wrong there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

