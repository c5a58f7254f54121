/*
 * Starts the opener program with the link as its one argument and returns without waiting, while a
 * detached thread collects the exit status and logs a nonzero one.
 */
#include "engine/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool LinkOpener::Open(const std::string& program, const std::string& url,
                      const std::string& shown) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("App: cannot start " + program + " for link " + shown + ": " +
                   std::strerror(rc));
        return false;
    }
    // Reap the opener so it leaves no zombie; it usually returns at once.
    std::thread([pid, program] {
        // Stays 0 if waitpid fails, so nothing is logged then.
        int status = 0;
        // A signal can interrupt the wait; just that case is retried.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Warning("App: " + program + " exited with status " +
                         std::to_string(WEXITSTATUS(status)));
    }).detach();
    return true;
}

}  // namespace engine
