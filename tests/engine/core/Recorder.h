#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

/// A shared journal of hook calls, "Name.Hook".
std::vector<std::string>& Journal();
/// Journal entries joined by spaces, then cleared.
std::string TakeJournal();

/// Logs every lifecycle hook into the journal as "<label>.<Hook>".
class Recorder : public engine::Component {
  public:
    std::string label = "R";
    void OnCreate() override { Journal().push_back(label + ".Create"); }
    void OnEnable() override { Journal().push_back(label + ".Enable"); }
    void OnStart() override { Journal().push_back(label + ".Start"); }
    void OnUpdate() override { Journal().push_back(label + ".Update"); }
    void OnDisable() override { Journal().push_back(label + ".Disable"); }
    void OnDestroy() override { Journal().push_back(label + ".Destroy"); }
    void OnAppPause(bool paused) override {
        Journal().push_back(label + (paused ? ".Pause" : ".Resume"));
    }
};

}  // namespace testing_support
