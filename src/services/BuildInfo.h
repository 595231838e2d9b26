#pragma once

#include <string_view>

namespace MyGame {

// What this build of the game is, as the build wrote it down: the project's version and where the sources
// came from (the Git commit of a checkout, marked when the checkout had changes, or a source tarball),
// with the kind of build and the compiler. The program's --version and the settings panel show it.
class BuildInfo {
public:
    // "0.1.0"
    static std::string_view Version();
    // "commit 0123456789ab", "commit 0123456789ab with local changes" or "from a source tarball".
    static std::string_view Source();
    // The settings panel's line: "Version 0.1.0 (0123456789ab)", with "+" after a changed checkout's
    // commit, or "Version 0.1.0 (source tarball)".
    static std::string_view Line();
    // "Release build, GNU 12.2.0"
    static std::string_view Build();
};

} // namespace MyGame
