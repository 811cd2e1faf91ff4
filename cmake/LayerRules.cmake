# The layer rules, checked by the test command (ctest runs this script as the test layer_rules):
# each folder (its own files, not those of its subfolders) may include only the layers listed
# for it, and only the engine layer (and the designer's window) includes SDL.
#   cmake -DROOT=<source tree> -P cmake/LayerRules.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source tree) is not set")
endif()

# folder | layers its files may include ("SDL" allows the SDL headers)
set(rules
    "src/base|base"
    "src/board|base board"
    "src/data|base board data"
    "src/creator|base board data creator"
    "src/platform|base data platform SDL"
    "src/gameplay|base board data platform gameplay services"
    "src/services|base board data platform gameplay services"
    "src/app|base board data platform gameplay services app"
    "apps/lumora-creator|base board data creator"
    # The designer's window draws the board with the game's own scene, over SDL and ImGui.
    "apps/lumora-creator/editor|base board data creator platform gameplay app SDL")

# A folder with a rule of its own is checked by that rule alone.
set(folders "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(APPEND folders "${folder}")
endforeach()

set(broken "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  set(allowedText "${allowed}")
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    set(owned FALSE)
    foreach(other ${folders})
      string(LENGTH "${other}" otherLength)
      string(LENGTH "${folder}" folderLength)
      if(otherLength GREATER folderLength AND name MATCHES "^${other}/")
        set(owned TRUE)
      endif()
    endforeach()
    if(owned)
      continue()
    endif()
    foreach(line ${lines})
      set(layer "")
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        set(layer "${CMAKE_MATCH_1}")
      elseif(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>")
        set(layer "SDL")
      endif()
      if(layer AND NOT layer IN_LIST allowed)
        string(STRIP "${line}" line)
        list(APPEND broken "${name}: ${line} (${folder} may include: ${allowedText})")
      endif()
    endforeach()
  endforeach()
endforeach()

# The layers above see the engine layer's headers without SDL's include path.
file(GLOB headers "${ROOT}/src/platform/*.h")
foreach(file ${headers})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<SDL")
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND broken "${name}: ${line} (SDL belongs in the engine layer's sources, not its headers)")
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "Layer rules broken:\n  ${text}")
endif()
message(STATUS "Layer rules hold")
