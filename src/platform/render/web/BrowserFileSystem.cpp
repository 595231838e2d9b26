/*
 * Runs the base class's folder sync and, only when that succeeds, starts writing the saves back.
 */
#include "platform/render/web/BrowserFileSystem.h"

#include "platform/render/web/BrowserPage.h"

namespace Platform {

std::error_code BrowserFileSystem::SyncFolder(const std::filesystem::path& folder) {
    const std::error_code error = FileSystem::SyncFolder(folder);
    if (!error)
        BrowserPage::Flush();
    return error;
}

} // namespace Platform
