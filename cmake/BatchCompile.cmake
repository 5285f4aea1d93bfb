# Sources are compiled in batches of eight to a translation unit: the headers they
# share are parsed and instantiated once per batch, which more than halves a cold
# build. A file with a using-directive at namespace scope would leak it into the
# rest of its batch, so it is compiled on its own; names private to a source file
# (its unnamed namespace) must differ from those of the other files of its folder.
option(VT_BATCH_COMPILE "Compile the library and the tests in batches of eight files" ON)

function(vt_batch_compile target)
  if(NOT VT_BATCH_COMPILE)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND EXISTS ${source})
      file(STRINGS ${source} leaks REGEX "^using (enum|namespace) ")
      if(leaks)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()
