# Embeds every file under assets/ into the library. The generated source pulls the
# bytes in with the assembler's .incbin; each file's hash is written beside it so
# that a changed asset changes the source text (and so misses any compiler cache).
function(vt_embed_assets asset_dir out_cpp)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${asset_dir}/*)
  list(FILTER asset_files EXCLUDE REGEX "(README|\\.md$)")
  list(SORT asset_files)
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${asset_dir} -DOUT=${out_cpp}
            "-DFILES=${asset_files}" -P ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAssets.cmake
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAssets.cmake
    COMMENT "Embedding assets"
    VERBATIM)
endfunction()
