# The engine layer's demo and frame-cost probe (included from apps/CMakeLists.txt).
if(LUMORA_GAME)
  add_executable(platform-demo ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(platform-demo PRIVATE lumora_platform PkgConfig::SDL2)
  lumora_target_defaults(platform-demo)
endif()
