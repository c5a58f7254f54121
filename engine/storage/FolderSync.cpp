#include "engine/storage/FolderSync.h"

#include <unistd.h>

namespace engine {

int FolderSync::Sync(int folderFd) {
    return ::fsync(folderFd);
}

void FolderSync::WhenStored(std::function<void(int error)> stored) {
    // fsync has returned: the files are kept already.
    if (stored) stored(0);
}

}  // namespace engine
