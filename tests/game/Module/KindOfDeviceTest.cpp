/*
 * Sets a series of screen sizes and checks that the ratio of width to height sorts each into one
 * of three device kinds.
 */
#include <gtest/gtest.h>

#include "engine/services/App.h"
#include "game/Module/KindOfDevice.h"

namespace {

using DEVICE = KindOfDevice::DEVICE;

TEST(KindOfDeviceTest, ClassifiesTheScreenShapeWithInclusiveBounds) {
    struct Case {
        int width;
        int height;
        DEVICE device;
    };
    // The pairs sit close on both sides of each bound: 2000/1000 is the wide phone while 1999/1000
    // is not, and 1531/1000 is still a phone while 1530/1000 is a tablet. A height of 0 has no
    // ratio and must give tablet.
    const std::vector<Case> cases = {
        {2340, 1080, DEVICE::phone_21},                                  // 19.5:9
        {2000, 1000, DEVICE::phone_21},                                  // exactly 2.0
        {1999, 1000, DEVICE::phone_16}, {1920, 1080, DEVICE::phone_16},  // 16:9
        {1600, 1000, DEVICE::phone_16},                                  // 16:10
        {1531, 1000, DEVICE::phone_16}, {1530, 1000, DEVICE::tablet},    // exactly 1.53
        {2048, 1536, DEVICE::tablet},                                    // 4:3
        {800, 0, DEVICE::tablet},
    };
    KindOfDevice kind;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::App::SetScreenSize(c.width, c.height);
        EXPECT_EQ(kind.eDevice(), c.device);  // read anew at every call
    }
    // The screen size is global, so it is put back for the tests that follow.
    engine::App::Reset();
}

}  // namespace
