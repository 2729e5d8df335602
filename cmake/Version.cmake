# The program's version is the one its version block states (the file embedded
# as the VERSION resource): read before project(), which takes it as the
# project's version, so --version, the package and the block agree.
set(lirvane_version_block ${CMAKE_CURRENT_LIST_DIR}/../assets/version/version.json)
file(READ ${lirvane_version_block} lirvane_version_json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lirvane_version_block})
string(JSON lirvane_version_count LENGTH "${lirvane_version_json}" strings)
math(EXPR lirvane_version_last "${lirvane_version_count} - 1")
set(LIRVANE_BLOCK_VERSION "")
foreach(i RANGE ${lirvane_version_last})
  string(JSON key GET "${lirvane_version_json}" strings ${i} 0)
  if(key STREQUAL "FileVersion")
    string(JSON LIRVANE_BLOCK_VERSION GET "${lirvane_version_json}" strings ${i} 1)
  endif()
endforeach()
if(LIRVANE_BLOCK_VERSION STREQUAL "")
  message(FATAL_ERROR "the version block names no FileVersion")
endif()
# The block states the number twice, as text and as four numbers: a bump of
# one alone is caught here.
set(lirvane_version_numbers "")
foreach(i RANGE 3)
  string(JSON number GET "${lirvane_version_json}" fixed file_version ${i})
  list(APPEND lirvane_version_numbers ${number})
endforeach()
list(JOIN lirvane_version_numbers "." lirvane_version_numbers)
if(NOT lirvane_version_numbers STREQUAL LIRVANE_BLOCK_VERSION)
  message(FATAL_ERROR "the version block's file_version (${lirvane_version_numbers}) "
                      "is not its FileVersion (${LIRVANE_BLOCK_VERSION})")
endif()
