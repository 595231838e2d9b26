# Writes the source of BuildInfo (src/services/BuildInfo.h) for this build: run as a script at every build,
# it replaces OUTPUT only when the text changes, so only a new commit rebuilds anything.
# Needs SOURCE_DIR, OUTPUT, VERSION, BUILD_TYPE, COMPILER; GIT_EXECUTABLE when Git was found.
set(commit "")
if(GIT_EXECUTABLE)
  # Only a checkout of these very sources counts: a tarball unpacked inside some other repository does not.
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      set(commit "")
    endif()
  endif()
endif()
if(commit STREQUAL "")
  set(source_text "from a source tarball")
  set(line_text "Version ${VERSION} (source tarball)")
elseif(changes STREQUAL "")
  set(source_text "commit ${commit}")
  set(line_text "Version ${VERSION} (${commit})")
else()
  set(source_text "commit ${commit} with local changes")
  set(line_text "Version ${VERSION} (${commit}+)")
endif()
if(BUILD_TYPE STREQUAL "")
  set(BUILD_TYPE "Unnamed")
endif()
set(text "// Written by cmake/WriteBuildInfo.cmake at build time.
#include \"services/BuildInfo.h\"

namespace MyGame {

std::string_view BuildInfo::Version() {
    return \"${VERSION}\";
}

std::string_view BuildInfo::Source() {
    return \"${source_text}\";
}

std::string_view BuildInfo::Line() {
    return \"${line_text}\";
}

std::string_view BuildInfo::Build() {
    return \"${BUILD_TYPE} build, ${COMPILER}\";
}

} // namespace MyGame
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
