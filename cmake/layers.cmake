# One library per folder of src/, each seeing only its own headers and those of the
# layers it links. A layer's include root is a folder in the build tree that holds a
# single link, named after the layer, to its sources: "#include "import/x.h"" from a
# layer that does not link ttimport finds no such file and fails to compile.
#
#   tt_add_layer(<target> <folder> [EXCLUDE <file>...])
function(tt_add_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  set(sources_dir ${PROJECT_SOURCE_DIR}/src/${folder})
  # The platform/ folder holds what differs between the systems.
  file(GLOB sources CONFIGURE_DEPENDS ${sources_dir}/*.cpp ${sources_dir}/*.h
       ${sources_dir}/platform/*.cpp ${sources_dir}/platform/*.h)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${sources_dir}/${excluded})
  endforeach()

  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${sources_dir} ${root}/${folder} SYMBOLIC)

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
endfunction()
