#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// What a built program did: its exit code (-1 when it did not exit normally) and its outputs.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs `program` from the build's bin folder with `args` (no shell), standard output and
/// standard error captured apart, through files in `scratchDir`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& scratchDir);

}  // namespace testing_support
