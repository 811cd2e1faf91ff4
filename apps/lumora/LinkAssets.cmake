# Makes OUT a folder of links to every entry of the packaged assets (SOURCE) and of the
# generated art and sounds (GENERATED), so the game finds both as one assets folder.
file(MAKE_DIRECTORY ${OUT})
foreach(root ${SOURCE} ${GENERATED})
  file(GLOB entries LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${entries})
    get_filename_component(name ${entry} NAME)
    if(name STREQUAL "generated.stamp")
      continue()
    endif()
    file(CREATE_LINK ${entry} ${OUT}/${name} SYMBOLIC)
  endforeach()
endforeach()
