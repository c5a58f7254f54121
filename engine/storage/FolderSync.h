#pragma once

namespace engine {

/// Makes a folder's new entries durable, as fsync on the folder does: in a browser, the page's
/// store is brought up to date with the files (IndexedDB).
class FolderSync {
  public:
    /// 0 when done (or, in a page, started; a failure of the last one is returned by the next);
    /// otherwise -1 with errno set.
    static int Sync(int folderFd);
};

}  // namespace engine
