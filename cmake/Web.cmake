# The game in the browser: the same engine, game and renderer compiled by emscripten to WebAssembly, with
# SDL2 and SDL_mixer built for the web by scripts/web-deps.sh. Included by CMakeLists.txt when
# STREAKLINE_WEB is on, in place of the desktop targets:
#   emcmake cmake -S . -B build/web -DSTREAKLINE_WEB=ON -DSTREAKLINE_WEB_DEPS="$(scripts/web-deps.sh | tail -n1)" \
#     -DCMAKE_BUILD_TYPE=Release && cmake --build build/web
# The output folder's site/ holds the page, the program (streakline.js, .wasm) and its packed resources
# (streakline.data), ready for any static file server.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "STREAKLINE_WEB builds with emscripten: configure with emcmake cmake")
endif()

set(STREAKLINE_WEB_DEPS "" CACHE PATH
  "Where scripts/web-deps.sh installed SDL2 and SDL_mixer for the web (the last line it prints)")
if(NOT EXISTS "${STREAKLINE_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${STREAKLINE_WEB_DEPS}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "No SDL2 / SDL_mixer for the web in ${STREAKLINE_WEB_DEPS}: run scripts/web-deps.sh")
endif()

# The header-only libraries come from the system's packages, each folder alone on the include path: the
# rest of /usr/include is the desktop's and must not shadow emscripten's own headers.
set(WEB_HEADERS "${CMAKE_CURRENT_BINARY_DIR}/web_headers")
file(MAKE_DIRECTORY "${WEB_HEADERS}")
foreach(folder glm nlohmann fmt CLI stb)
  if(NOT IS_DIRECTORY "/usr/include/${folder}")
    message(FATAL_ERROR "No /usr/include/${folder}: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${WEB_HEADERS}/${folder}" SYMBOLIC)
endforeach()
# Debian's stb is a compiled library on the desktop; here its implementations are compiled in.
set(WEB_STB_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/WebStb.cpp")
file(WRITE "${WEB_STB_SOURCE}" "// Made by cmake/Web.cmake: the stb implementations the game uses.\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")

# Exceptions carry the game's errors (a bad file, a missing font) as on the desktop.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
add_compile_definitions(FMT_HEADER_ONLY)
include_directories(SYSTEM "${WEB_HEADERS}")

set(ENGINE_EXTRA_SOURCES "${WEB_STB_SOURCE}")
include(cmake/Engine.cmake)

# The game in its layers, as on the desktop.
include(cmake/GameLayers.cmake)

# The renderer and its browser side (src/platform/render/web/: the frame loop, the storage).
include(cmake/RenderShaders.cmake)
file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS src/platform/render/*.cpp src/platform/render/web/*.cpp)
add_library(streakline_render STATIC ${RENDER_SOURCES} "${SHADER_HEADER}")
target_include_directories(streakline_render PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated"
  "${STREAKLINE_WEB_DEPS}/include/SDL2")
target_link_libraries(streakline_render PUBLIC streakline_platform
  PRIVATE "${STREAKLINE_WEB_DEPS}/lib/libSDL2_mixer.a" "${STREAKLINE_WEB_DEPS}/lib/libSDL2.a")

# The program: the browser's entry point and the runner the desktop window uses. The face is baked when
# the game starts (the desktop's baked copy is kept in its program by assembler the web has not).
set(STREAKLINE_HAS_BAKED_FONT 0)
set(BAKED_FONT_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/BakedFont.cpp")
configure_file(src/app/BakedFont.cpp.in "${BAKED_FONT_SOURCE}" @ONLY)
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/app/main.cpp)
add_executable(streakline ${APP_SOURCES} src/app/web/WebMain.cpp "${BAKED_FONT_SOURCE}")
target_link_libraries(streakline PRIVATE streakline_game streakline_render)
target_include_directories(streakline PRIVATE "${GAME_LAYER_ROOT_app}")
target_compile_definitions(streakline PRIVATE STREAKLINE_HAS_WINDOW=1)

find_file(STREAKLINE_WEB_FONT DejaVuSans-Bold.ttf
  PATHS "${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts" /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT STREAKLINE_WEB_FONT)
  message(FATAL_ERROR "The web build packs DejaVuSans-Bold.ttf: apt-get install fonts-dejavu-core")
endif()
set(WEB_SITE "${CMAKE_CURRENT_BINARY_DIR}/site")
# SDL's audio needs these library functions. Their names start with '$', which a shell would expand, so
# they reach the linker in a response file.
set(WEB_LINK_FLAGS "${CMAKE_CURRENT_BINARY_DIR}/web_link_flags.rsp")
file(WRITE "${WEB_LINK_FLAGS}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
set_target_properties(streakline PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE}")
target_link_options(streakline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  "@${WEB_LINK_FLAGS}"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']" -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/resources@/resources"
  "--preload-file=${STREAKLINE_WEB_FONT}@/resources/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET streakline APPEND PROPERTY LINK_DEPENDS "${STREAKLINE_WEB_FONT}")

# The page and what it links, beside the program.
foreach(page index.html manifest.webmanifest icon.svg)
  configure_file("web/${page}" "${WEB_SITE}/${page}" COPYONLY)
endforeach()
