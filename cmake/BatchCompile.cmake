# Sources are compiled in batches: the files of one folder, eight to a translation
# unit, so the headers they share are parsed and instantiated once per batch, which
# more than halves a cold build. A batch never mixes folders, so names private to a
# source file (its unnamed namespace) must only differ from those of the other files
# of its folder. A file with a using-directive at namespace scope would leak it into
# the rest of its batch, so it is compiled on its own, unless the directive stands in
# a namespace named for the file.
option(VT_BATCH_COMPILE "Compile the library and the tests in batches of up to eight files of a folder" ON)
# 0 puts a whole folder in one batch: a quick way to find every clash of private names.
set(VT_BATCH_SIZE 8 CACHE STRING "Files per batch (0: a whole folder)")

function(vt_batch_compile target)
  if(NOT VT_BATCH_COMPILE)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folder "")
  set(count 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} leaks REGEX "^using (enum|namespace) ")
    # A test file keeps its using-directives in a namespace named for it (foo_test).
    file(STRINGS ${source} own_namespace REGEX "^namespace [A-Za-z0-9_]+_test {")
    if(leaks AND NOT own_namespace)
      continue()
    endif()
    get_filename_component(dir ${source} DIRECTORY)
    if(NOT dir STREQUAL folder)
      set(folder ${dir})
      set(count 0)
    endif()
    if(VT_BATCH_SIZE GREATER 0)
      math(EXPR chunk "${count} / ${VT_BATCH_SIZE}")
    else()
      set(chunk 0)
    endif()
    math(EXPR count "${count} + 1")
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${name}_${chunk}" group)
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
  endforeach()
endfunction()
