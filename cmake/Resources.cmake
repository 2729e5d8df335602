# Compiles the resources a manifest names into a target:
#   lirvane_embed_resources(TARGET MANIFEST [TYPES TYPE...] [NAMES NAME...])
# With TYPES or NAMES only the resources of those types or names go in (a test
# takes what it reads of the program's manifest); each must be found there.
#
# A manifest has one resource a line: TYPE NAME LANGUAGE FILE, FILE relative to
# the manifest's folder; '#' starts a comment. The bytes go in with the
# assembler's .incbin, so large recordings cost nothing at configure time, and a
# generated table registers them with the catalogue before main runs.
function(lirvane_embed_resources target manifest)
  cmake_parse_arguments(PARSE_ARGV 2 only "" "" "TYPES;NAMES")
  if(only_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lirvane_embed_resources: unknown arguments ${only_UNPARSED_ARGUMENTS}")
  endif()
  set(take_all TRUE)
  if(only_TYPES OR only_NAMES)
    set(take_all FALSE)
  endif()
  set(seen "")
  get_filename_component(manifest "${manifest}" ABSOLUTE)
  get_filename_component(base "${manifest}" DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manifest}")
  file(STRINGS "${manifest}" lines)
  string(MAKE_C_IDENTIFIER "${target}_${manifest}" tag)
  set(asm ".section .rodata\n")
  set(decls "")
  set(rows "")
  set(files "")
  set(index 0)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${manifest}: expected TYPE NAME LANGUAGE FILE, got: ${line}")
    endif()
    list(GET fields 0 type)
    list(GET fields 1 name)
    list(GET fields 2 language)
    list(GET fields 3 file)
    if(NOT take_all AND NOT type IN_LIST only_TYPES AND NOT name IN_LIST only_NAMES)
      continue()
    endif()
    list(APPEND seen "${type}" "${name}")
    set(path "${base}/${file}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${manifest}: ${name} names ${file}, which does not exist")
    endif()
    list(APPEND files "${path}")
    set(sym "${tag}_${index}")
    string(APPEND asm ".global ${sym}\n.balign 16\n${sym}:\n.incbin \"${path}\"\n.global ${sym}_end\n${sym}_end:\n.byte 0\n")
    string(APPEND decls "extern \"C\" const std::uint8_t ${sym}[];\nextern \"C\" const std::uint8_t ${sym}_end[];\n")
    string(APPEND rows "    {\"${type}\", \"${name}\", ${language}, ${sym}, ${sym}_end - ${sym}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  foreach(wanted IN LISTS only_TYPES only_NAMES)
    if(NOT wanted IN_LIST seen)
      message(FATAL_ERROR "${manifest}: holds no resource ${wanted}")
    endif()
  endforeach()
  string(APPEND asm ".section .note.GNU-stack,\"\",@progbits\n")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${tag}")
  file(CONFIGURE OUTPUT "${out}.S" CONTENT "${asm}")
  file(CONFIGURE OUTPUT "${out}.cpp" CONTENT
"// Generated from ${manifest}; do not edit.
#include <cstdint>
#include \"platform/core/Resources.h\"
${decls}
namespace {
const platform::TResource kTable[] = {
${rows}    {\"\", \"\", 0, nullptr, 0}
};
const bool kRegistered = (platform::RegisterResources(kTable, ${index}), true);
}  // namespace
")
  set_source_files_properties("${out}.S" PROPERTIES OBJECT_DEPENDS "${files}")
  target_sources(${target} PRIVATE "${out}.S" "${out}.cpp")
endfunction()
