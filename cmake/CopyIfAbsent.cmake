# cmake -DSRC=folder -DDST=folder -P CopyIfAbsent.cmake: copies each file of SRC into DST unless
# DST has it already, so a user's own settings are never replaced by the defaults.
file(GLOB files "${SRC}/*")
file(MAKE_DIRECTORY "${DST}")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  if(NOT EXISTS "${DST}/${name}")
    file(COPY "${f}" DESTINATION "${DST}")
  endif()
endforeach()
