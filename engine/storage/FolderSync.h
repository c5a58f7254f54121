#pragma once

#include <functional>

namespace engine {

/// Makes a folder's new entries durable, as fsync on the folder does: in a browser, the page's
/// store is brought up to date with the files (IndexedDB).
class FolderSync {
  public:
    /// 0 when done (or, in a page, started; a failure of the last one is returned by the next);
    /// otherwise -1 with errno set.
    static int Sync(int folderFd);
    /// Calls `stored` once the files synced so far are kept: 0, or an errno when keeping them
    /// failed. At once where Sync is itself durable; in a page, once its store has them.
    static void WhenStored(std::function<void(int error)> stored);
};

}  // namespace engine
