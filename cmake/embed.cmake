# SPDX-License-Identifier: GPL-3.0-or-later
# trassa_embed(<library> FILES <name>=<path> ... [DEPENDS <target> ...])
#
# Builds a static library that holds the given files as a compiled-in table,
# so a program carries its pictures inside itself (the race programs run from
# copies in the temp folder, far from any art folder).  The bytes are pulled
# in with the assembler's .incbin, which costs nothing at configure time even
# for large pictures.  The library exposes one function,
#   std::span<const trassa::EmbeddedFile> <library>_Files();
# declared through platform/embed/embedded_file.h with TRASSA_DECLARE_EMBEDDED.
function(trassa_embed library)
  cmake_parse_arguments(ARG "" "" "FILES;DEPENDS" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${library}_embed)
  file(MAKE_DIRECTORY ${out_dir})
  set(asm "\t.section .rodata\n")
  set(table "")
  set(paths "")
  set(index 0)
  foreach(entry IN LISTS ARG_FILES)
    string(FIND "${entry}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "trassa_embed: '${entry}' is not <name>=<path>")
    endif()
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 path)
    set(sym "trassa_embed_${library}_${index}")
    string(APPEND asm "\t.balign 16\n\t.global ${sym}\n${sym}:\n\t.incbin \"${path}\"\n"
                      "\t.global ${sym}_end\n${sym}_end:\n\t.byte 0\n")
    string(APPEND table "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const unsigned char ${sym}_end[];\n")
    list(APPEND rows "{\"${name}\", ${sym}, static_cast<std::size_t>(${sym}_end - ${sym})}")
    list(APPEND paths ${path})
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm "\t.section .note.GNU-stack,\"\",@progbits\n")
  list(JOIN rows ",\n  " rows_text)
  if(index EQUAL 0)
    set(array_text "static const trassa::EmbeddedFile* const kFiles = nullptr;\n"
                   "std::span<const trassa::EmbeddedFile> ${library}_Files() { return {}; }\n")
  else()
    set(array_text "static const trassa::EmbeddedFile kFiles[] = {\n  ${rows_text}\n};\n"
                   "std::span<const trassa::EmbeddedFile> ${library}_Files() { return kFiles; }\n")
  endif()
  file(CONFIGURE OUTPUT ${out_dir}/data.S CONTENT "${asm}")
  file(CONFIGURE OUTPUT ${out_dir}/table.cpp CONTENT
       "#include \"platform/embed/embedded_file.h\"\n${table}\n${array_text}")
  set_source_files_properties(${out_dir}/data.S PROPERTIES OBJECT_DEPENDS "${paths}")
  add_library(${library} STATIC ${out_dir}/data.S ${out_dir}/table.cpp)
  target_link_libraries(${library} PUBLIC trassa_embed_api)
  if(ARG_DEPENDS)
    add_dependencies(${library} ${ARG_DEPENDS})
  endif()
endfunction()
