/*
 * Checks that pictures can be decoded before they are drawn and then uploaded to a painter in
 * small steps. The tests install a decoder on a headless painter, hand it sprites through the
 * static Prepare, drain the main-thread queue until the batch is done, then call UploadAhead by
 * hand as a frame loop would. A done batch means only that the pixels are decoded; IsReady also
 * wants them uploaded. Install has to come before the Prepare that is to do work.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Width and height are both side, so an Ellipse of 20 is a 20 by 20 disc, which the byte count
// below relies on.
std::shared_ptr<Sprite> Shape(SpriteShape kind, int side) {
    ShapeDescription shape;
    shape.shape = kind;
    shape.width = shape.height = side;
    return Sprite::FromShape(shape, "shape").sprite;
}

// Frames go on (the main-thread queue drained) until the batch is in, bounded.
void FinishBatch(const PictureDecoder::Batch& batch) {
    // Running out of time is not reported here, so callers check the batch or the uploads
    // afterwards. Draining inside the loop lets work queued for the main thread run while this
    // thread waits for it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!batch.Done() && std::chrono::steady_clock::now() < until) {
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class PictureDecoderTest : public ::testing::TestWithParam<WorkQueue::Mode> {
  protected:
    void SetUp() override {
        MainThread::SetMainThread();
        PainterResult made = Painter::CreateHeadless(64, 64);
        ASSERT_TRUE(made.Ok()) << made.error;
        painter = std::move(made.painter);
    }
    std::unique_ptr<Painter> painter;
};

TEST_P(PictureDecoderTest, ARoomsPicturesAreReadyForItsFirstFrame) {
    // The process id and the mode keep parallel runs and the two forms from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("keyhole-decode-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(static_cast<int>(GetParam())) + ".png");
    ASSERT_TRUE(Screenshot::SavePng(PixelBuffer(30, 20, Rgba{0, 200, 0, 255}), file).Ok());
    SpriteResult picture = Sprite::LoadFile(file);
    ASSERT_TRUE(picture.Ok()) << picture.Error();
    auto disc = Shape(SpriteShape::Ellipse, 20);
    auto box = Shape(SpriteShape::Rectangle, 500);
    auto hidden = Shape(SpriteShape::Ellipse, 10);

    World world;
    Object* room = world.CreateObject("Room");
    auto add = [&](const char* name, Object* parent, std::shared_ptr<Sprite> sprite) {
        Object* o = world.CreateObject(name, parent);
        o->AddComponent<SpriteRenderer>()->SetSprite(std::move(sprite));
        return o;
    };
    add("Backdrop", room, picture.sprite);
    add("Disc", add("Table", room, box), disc);
    add("AgainTheDisc", room, disc);
    add("Hidden", room, hidden)->SetActive(false);
    room->SetActive(false);  // a room not shown yet

    // The room's own inactive state does not empty the list, only an inactive object below it is
    // skipped. Repeats stay in: backdrop, box, disc and disc again make 4.
    const auto pictures = PictureDecoder::PicturesUnder(*room);
    EXPECT_EQ(pictures.size(), 4u) << "the inactive subtree's picture is left out";

    // Nothing installed (a headless run never draws): done at once.
    EXPECT_TRUE(PictureDecoder::Prepare(pictures)->Done());

    // The Prepare above left no mark on the sprites: with a decoder installed the same list still
    // gives new work.
    PictureDecoder decoder(*painter, GetParam());
    decoder.Install();
    const auto batch = PictureDecoder::Prepare(pictures);
    EXPECT_EQ(batch->Count(), 2u) << "the file and the disc; boxes need no picture";
    EXPECT_EQ(PictureDecoder::Prepare(pictures)->Count(), 0u) << "asked for already";
    FinishBatch(*batch);
    ASSERT_TRUE(batch->Done());
    EXPECT_TRUE(painter->CanDrawAtOnce(*picture.sprite));
    EXPECT_TRUE(painter->CanDrawAtOnce(*disc));
    EXPECT_FALSE(painter->CanDrawAtOnce(*hidden));
    // 30 * 20 * 4 is 2400 bytes and 20 * 20 * 4 is 1600, so at least 4000 bytes are held before
    // anything is uploaded.
    EXPECT_GE(painter->CachedBytes(), std::size_t{30 * 20 * 4 + 20 * 20 * 4});

    // Uploaded a step a frame while the switch runs (small pictures whole, as many as a frame's
    // share of time allows); the room is ready once all are.
    EXPECT_EQ(painter->PixelsWaiting(), 2u);
    EXPECT_FALSE(PictureDecoder::IsReady(*batch));
    // A budget of 0 still makes one step per call. The result tells whether a step was made, not
    // whether work is left: the second call uploads the last picture and returns true, the third
    // finds nothing and returns false.
    EXPECT_TRUE(painter->UploadAhead(0));
    EXPECT_EQ(painter->CachedSpriteTextures(), 1u);
    EXPECT_TRUE(painter->UploadAhead(0));
    EXPECT_FALSE(painter->UploadAhead());
    EXPECT_TRUE(PictureDecoder::IsReady(*batch));
    EXPECT_TRUE(painter->CanDrawAtOnce(*picture.sprite));

    painter->BeginFrame();
    ASSERT_TRUE(painter->DrawSprite(*picture.sprite, SpriteDraw{.position = {32, 32}}));
    EXPECT_EQ(painter->ReadPixel(32, 32), (Rgba{0, 200, 0, 255}));
    EXPECT_EQ(painter->CachedSpriteTextures(), 2u);
    std::filesystem::remove(file);
}

// A picture bigger than one upload step goes up a band of rows a frame: it counts as waiting
// until its last band is in, a draw meanwhile takes it whole, and the bands land in place.
TEST_P(PictureDecoderTest, ABigPictureIsUploadedInBandsAndDrawsWhole) {
    constexpr int kWidth = 700, kHeight = 1000;  // about two bands
    PixelBuffer pixels(kWidth, kHeight, Rgba{200, 0, 0, 255});
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.Set(x, y, Rgba{0, 0, 200, 255});
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("keyhole-bands-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(static_cast<int>(GetParam())) + ".png");
    ASSERT_TRUE(Screenshot::SavePng(pixels, file).Ok());
    PainterResult made = Painter::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(made.Ok()) << made.error;
    Painter& big = *made.painter;
    PictureDecoder decoder(big, GetParam());
    decoder.Install();
    for (bool drawnHalfWay : {false, true}) {
        SCOPED_TRACE(drawnHalfWay ? "drawn half-way" : "uploaded ahead");
        // Loaded anew each round, because the second round again expects a picture that waits for
        // upload, not one already in a texture.
        SpriteResult picture = Sprite::LoadFile(file);
        ASSERT_TRUE(picture.Ok()) << picture.Error();
        const auto batch = PictureDecoder::Prepare({picture.sprite});
        FinishBatch(*batch);
        ASSERT_TRUE(big.UploadAhead(0));
        EXPECT_EQ(big.PixelsWaiting(), 1u) << "one band is in, the picture still waits";
        EXPECT_FALSE(PictureDecoder::IsReady(*batch));
        if (!drawnHalfWay) {
            // Starts at 1 for the band uploaded above; the second band makes it 2 and the next
            // call returns false. The bound of 10 keeps a painter that never finishes from hanging
            // the test.
            int steps = 1;
            while (big.UploadAhead(0) && steps < 10) ++steps;
            EXPECT_EQ(steps, 2);
            EXPECT_TRUE(PictureDecoder::IsReady(*batch));
        }
        big.BeginFrame();
        ASSERT_TRUE(big.DrawSprite(*picture.sprite,
                                   SpriteDraw{.position = {kWidth / 2.0f, kHeight / 2.0f}}));
        const Rgba top = big.ReadPixel(kWidth / 2, 10),
                   bottom = big.ReadPixel(kWidth / 2, kHeight - 10);
        // Either vertical order passes; what counts is that the rows near both ends hold their
        // full, different colours.
        EXPECT_TRUE((top == Rgba{200, 0, 0, 255} && bottom == Rgba{0, 0, 200, 255}) ||
                    (top == Rgba{0, 0, 200, 255} && bottom == Rgba{200, 0, 0, 255}));
        EXPECT_NE(top, bottom);
        // In the half-way round this shows that the draw ended the wait, so no later step uploads
        // the remaining band.
        EXPECT_EQ(big.PixelsWaiting(), 0u);
        EXPECT_FALSE(big.UploadAhead(0));
        big.EndFrame();
    }
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(BothForms, PictureDecoderTest,
                         ::testing::Values(WorkQueue::Mode::Thread, WorkQueue::Mode::MainThread));

}  // namespace
}  // namespace engine
