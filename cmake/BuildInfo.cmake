# BuildInfo (src/services/BuildInfo.h): the version, the commit and the kind of build, written at every
# build by cmake/WriteBuildInfo.cmake so a new commit shows without configuring again.
find_package(Git QUIET)
set(BUILD_INFO_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/BuildInfo.cpp")
add_custom_target(streakline_build_info_source
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}" "-DOUTPUT=${BUILD_INFO_SOURCE}"
    "-DVERSION=${PROJECT_VERSION}" "-DBUILD_TYPE=${CMAKE_BUILD_TYPE}"
    "-DCOMPILER=${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}" "-DGIT_EXECUTABLE=${GIT_EXECUTABLE}"
    -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/WriteBuildInfo.cmake"
  BYPRODUCTS "${BUILD_INFO_SOURCE}"
  COMMENT "Writing down the version and the commit" VERBATIM)
add_library(streakline_build_info STATIC "${BUILD_INFO_SOURCE}")
add_dependencies(streakline_build_info streakline_build_info_source)
# It defines what the services layer declares, and sees no header of any other layer.
target_include_directories(streakline_build_info PRIVATE "${GAME_LAYER_ROOT_services}")
target_link_libraries(streakline_game_services PUBLIC streakline_build_info)
