#pragma once

#include "platform/io/FileSystem.h"

namespace Platform {

// The file layer in the browser: the same atomic steps in emscripten's file system, where a folder's
// sync (the last step of a save or a removal, after the rename) also writes the saves back to the
// browser's storage, so each save point outlasts the tab.
class BrowserFileSystem : public FileSystem {
protected:
    std::error_code SyncFolder(const std::filesystem::path& folder) override;
};

} // namespace Platform
