/*
 * Checks that a forced reachability answer wins in both directions until it is cleared.
 */
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"

namespace engine {
namespace {

TEST(ReachabilityTest, OverrideForcesTheAnswerAndClears) {
    // Read before any override, so the test holds on machines with or without a network.
    const bool real = Reachability::HasNetworkRoute();
    Reachability::SetOverride(false);
    EXPECT_FALSE(Reachability::IsReachable());
    EXPECT_EQ(Reachability::Override(), std::optional<bool>(false));
    Reachability::SetOverride(true);
    EXPECT_TRUE(Reachability::IsReachable());
    Reachability::ClearOverride();
    EXPECT_FALSE(Reachability::Override().has_value());
    EXPECT_EQ(Reachability::IsReachable(), real);
}

}  // namespace
}  // namespace engine
