# The renderer's GLSL (src/platform/render/shaders/) embedded at build time as a header, for the desktop
# and the browser renderer alike. Sets SHADER_HEADER to the header's path; its folder's parent,
# ${CMAKE_CURRENT_BINARY_DIR}/generated, is the include root the renderer needs.
file(GLOB SHADER_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/render/shaders/*.glsl")
set(SHADER_HEADER "${CMAKE_CURRENT_BINARY_DIR}/generated/platform/render/ShaderSources.h")
add_custom_command(OUTPUT "${SHADER_HEADER}"
  COMMAND "${CMAKE_COMMAND}" "-DSHADER_DIR=${CMAKE_CURRENT_SOURCE_DIR}/src/platform/render/shaders"
    "-DOUTPUT=${SHADER_HEADER}" -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedShaders.cmake"
  DEPENDS ${SHADER_SOURCES} cmake/EmbedShaders.cmake
  COMMENT "Embedding the renderer's shaders" VERBATIM)
