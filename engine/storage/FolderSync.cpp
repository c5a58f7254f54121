#include "engine/storage/FolderSync.h"

#include <unistd.h>

namespace engine {

int FolderSync::Sync(int folderFd) {
    return ::fsync(folderFd);
}

}  // namespace engine
