# The engine's library: the sources of every wing of src/platform/wings.txt but render, and
# ENGINE_EXTRA_SOURCES (what a build adds, such as the web's stb implementations). Read by CMakeLists.txt and
# cmake/Web.cmake; each links the libraries its toolchain finds.
file(STRINGS src/platform/wings.txt PLATFORM_WINGS REGEX "^[a-z]")
list(REMOVE_ITEM PLATFORM_WINGS render)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS src/platform/wings.txt)
set(PLATFORM_SOURCES ${ENGINE_EXTRA_SOURCES})
foreach(wing ${PLATFORM_WINGS})
  file(GLOB wing_sources CONFIGURE_DEPENDS src/platform/${wing}/*.cpp)
  list(APPEND PLATFORM_SOURCES ${wing_sources})
endforeach()
add_library(streakline_platform STATIC ${PLATFORM_SOURCES})
# The engine compiles against an include root that holds only platform/, so a game header cannot be reached
# from it; the game's layers reach it through their link.
set(ENGINE_INCLUDE_ROOT "${CMAKE_CURRENT_BINARY_DIR}/engine_include")
file(MAKE_DIRECTORY "${ENGINE_INCLUDE_ROOT}")
file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/src/platform" "${ENGINE_INCLUDE_ROOT}/platform" SYMBOLIC)
target_include_directories(streakline_platform PUBLIC "${ENGINE_INCLUDE_ROOT}")
target_compile_definitions(streakline_platform PUBLIC GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
