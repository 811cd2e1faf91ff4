# cmake -DBUILD=<build folder> [-DPACKAGE=ON] -P CheckInstall.cmake, or -DDEB=<package.deb>
# Installs the build (cmake --install), or makes its Debian package (cpack) and unpacks it, or
# unpacks the given package (dpkg-deb -x), into a scratch root outside the source tree, checks that the files a desktop needs are there, and plays pack 1
# map 1 headless with the automatic player from that root, with no variable naming an assets
# folder: the game must find the installed ones on its own. The root is removed afterwards.
if(NOT BUILD AND NOT DEB)
  message(FATAL_ERROR "give -DBUILD=<build folder> or -DDEB=<package.deb>")
endif()
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  set(tmp $ENV{TMPDIR})
else()
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(root ${tmp}/lumora-install-check-${tag})
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE ${root})
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

if(BUILD AND PACKAGE)
  run(cpack --config ${BUILD}/CPackConfig.cmake -B ${root}/package)
  file(GLOB DEB ${root}/package/lumora_*.deb)
endif()
if(DEB)
  run(dpkg-deb -x ${DEB} ${root})
else()
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${root}/usr --strip)
endif()

set(usr ${root}/usr)
set(expected bin/lumora bin/lumora-creator share/lumora/assets/Packs/1 share/lumora/assets/Config/GameConfig.json
             share/lumora/assets-gen/Tilesets share/lumora/assets-gen/Sounds
             share/applications/org.lumora.Lumora.desktop share/applications/org.lumora.Lumora.Creator.desktop
             share/metainfo/org.lumora.Lumora.metainfo.xml)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/lumora.png)
endforeach()
set(missing)
foreach(f ${expected})
  if(NOT EXISTS ${usr}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
if(EXISTS ${usr}/share/lumora/assets-gen/generated.stamp)
  list(APPEND missing "(no build stamp expected: share/lumora/assets-gen/generated.stamp)")
endif()
if(missing)
  file(REMOVE_RECURSE ${root})
  message(FATAL_ERROR "not installed: ${missing}")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate --no-net ${usr}/share/metainfo/org.lumora.Lumora.metainfo.xml)
endif()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run(${DESKTOP_FILE_VALIDATE} ${usr}/share/applications/org.lumora.Lumora.desktop
      ${usr}/share/applications/org.lumora.Lumora.Creator.desktop)
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LUMORA_ASSETS --unset=LUMORA_GENERATED_ASSETS LUMORA_DATA_DIR=${root}/data
          SDL_AUDIODRIVER=dummy ${usr}/bin/lumora --level 1 1 --headless --autoplay --seed 11 --max-seconds 600
  WORKING_DIRECTORY ${root}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${root})
if(NOT rc EQUAL 0 OR NOT out MATCHES "won pack 1 map 1")
  message(FATAL_ERROR "the installed game did not win pack 1 map 1 (${rc}):\n${out}\n${err}")
endif()
# Art that is missing is only logged, and the level would still be won: the log must not say so.
if(err MATCHES "not found|no such|cannot open")
  message(FATAL_ERROR "the installed game missed some of its files:\n${err}")
endif()
message(STATUS "${out}")
