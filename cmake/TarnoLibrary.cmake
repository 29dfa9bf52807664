# How a library of tarno is declared. Libraries build one way, bottom to top;
# each names the libraries it uses, and nothing else is on its link line, so a
# call against the direction fails to build.
#
#   tarno_library(<name> [DEPENDS <library>...] [GENERATED <source>...])
#
# The sources are every .cpp below the calling folder, except those inside a
# subfolder that declares a library of its own (has its own CMakeLists.txt).
# A folder without sources yet gives an interface library, so that libraries
# above it can already name it.

function(tarno_sources_below dir out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE lists ${dir}/*/CMakeLists.txt)
  foreach(l IN LISTS lists)
    get_filename_component(sub ${l} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(tarno_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;GENERATED" ${ARGN})
  tarno_sources_below(${CMAKE_CURRENT_SOURCE_DIR} sources)
  list(APPEND sources ${ARG_GENERATED})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${TARNO_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    if(ARG_GENERATED)
      target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Every grammar X.y in the calling folder (or in its subfolder DIR) gives
# X.tab.cpp/X.tab.hpp, every scanner X.l gives X.lex.cpp (prefixes are set
# inside the files); the generated sources are returned in <out> for
# tarno_library's GENERATED.
#
#   tarno_generate_parsers(<out> [DIR <subfolder>])
function(tarno_generate_parsers out)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  set(from ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(from ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  endif()
  set(generated "")
  file(GLOB grammars CONFIGURE_DEPENDS ${from}/*.y)
  foreach(y IN LISTS grammars)
    get_filename_component(stem ${y} NAME_WE)
    bison_target(${stem}_parser ${y} ${CMAKE_CURRENT_BINARY_DIR}/${stem}.tab.cpp
                 DEFINES_FILE ${CMAKE_CURRENT_BINARY_DIR}/${stem}.tab.hpp
                 COMPILE_FLAGS "-Wall -Werror=conflicts-sr -Werror=conflicts-rr")
    list(APPEND generated ${BISON_${stem}_parser_OUTPUTS})
  endforeach()
  file(GLOB scanners CONFIGURE_DEPENDS ${from}/*.l)
  foreach(l IN LISTS scanners)
    get_filename_component(stem ${l} NAME_WE)
    flex_target(${stem}_scanner ${l} ${CMAKE_CURRENT_BINARY_DIR}/${stem}.lex.cpp)
    list(APPEND generated ${FLEX_${stem}_scanner_OUTPUTS})
  endforeach()
  # Generated scanners must see the grammar headers.
  foreach(l IN LISTS scanners)
    foreach(y IN LISTS grammars)
      get_filename_component(ls ${l} NAME_WE)
      get_filename_component(ys ${y} NAME_WE)
      add_flex_bison_dependency(${ls}_scanner ${ys}_parser)
    endforeach()
  endforeach()
  set(${out} ${generated} PARENT_SCOPE)
endfunction()
