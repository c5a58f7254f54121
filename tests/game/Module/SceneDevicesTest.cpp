/*
 * Plays devices the way a player does, by taps with or without a selected item, and reads the
 * outcome from item flags, closets, films and sound counts. In the two device suites SetUp creates
 * the items, Hold or Used gives them their starting state, and MakeSource or MakeCabinet then
 * wires the parts, starts the game and enters. That order matters because the builders end with
 * Start and Enter. Restart followed by the same builder stands for a new run. The outro test needs
 * only a tappable door and watches the scene manager.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/Manager/MySceneManager.h"
#include "game/Module/Cabinet15Axe.h"
#include "game/Module/GoToOutro.h"
#include "game/Module/KindOfCamera.h"
#include "game/Module/item51.h"
#include "tests/game/Maincode/StoryFixture.h"
#include "tests/game/Puzzles/DeviceFixture.h"

namespace {

using gameplay_test::DeviceFixture;

// ---- the blue-water source

class BlueWaterSourceTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        funnel = MakeItem("funnel");
        crystal = MakeItem("crystal");
        water = MakeItem("water");
        key = MakeItem("key");
    }
    // Call it after Hold or Used, since it ends by starting and entering. Items and their part
    // objects are listed in the same order, funnel first and crystal second.
    void MakeSource() {
        Build({funnel, crystal, water, key});
        engine::Object* o = Part("Source", 0, 0, 2, 2);
        source = o->AddComponent<item51>();
        source->auTouching = Clip("touch");
        source->thisPartManager.ARRAY_COLLECTION_ITEM_DATA = {funnel, crystal};
        source->thisPartManager.ARRAY_OBJ_PART_OF_ITEM = {Part("FunnelIn", -1, 1, 0, 0, o),
                                                          Part("CrystalIn", 1, 1, 0, 0, o)};
        source->thisFinishCloset = MakeCloset("Tap", o);
        source->thisBlueWaterData = water;
        source->objEmptyBottle = Part("Bottle", 0, -1, 0, 0, o);
        film = MakeFilm(o, "item51", {"Finish"});
        source->thisPlayFilm = film;
        Start();
        Enter();
    }
    void Touch() { Tap(source->GetObject()); }
    // Judges by what the scene shows, an open tap and no empty bottle, so it can be compared with
    // the component's own isFinished.
    bool Finished() const {
        return source->thisFinishCloset->isOpening() && !Shown(source->objEmptyBottle.Get());
    }

    std::shared_ptr<CollectionItemData> funnel, crystal, water, key;
    item51* source = nullptr;
    PlayFilm* film = nullptr;
};

TEST_F(BlueWaterSourceTest, PartsThenTheFilmThenTheWaterWheneverThePlayerDoesNotHoldIt) {
    Hold({"funnel", "crystal", "key"});
    MakeSource();
    EXPECT_FALSE(Finished());
    EXPECT_FALSE(AtEndPicture());

    // A touch with nothing selected and a touch with an item that is not a part both leave the
    // source as it was.
    Touch();
    Select(key);
    Touch();
    EXPECT_FALSE(key->IS_USED());
    EXPECT_FALSE(film->IS_PLAYING());
    Select(funnel);
    Touch();
    Select(crystal);
    Touch();
    EXPECT_TRUE(source->thisPartManager.isComplete());
    EXPECT_FALSE(film->IS_PLAYING()) << "the part completing the set does not start the film";

    // Both parts are in already, so this extra touch needs no selected item to start the film.
    Touch();
    EXPECT_TRUE(film->IS_PLAYING());
    harness->StepSeconds(1.2);
    // The finish is recorded in the settings as well as reported by the component.
    EXPECT_EQ(engine::Settings::GetInt("item51puzzle"), 1);
    EXPECT_TRUE(source->isFinished());
    EXPECT_TRUE(Finished());
    // MakeSource did assign a clip to auTouching, so a count of zero means the touches are silent,
    // not that the sound was missing.
    EXPECT_EQ(Count("touch"), 0) << "the source has no touch sound";

    // The water, then nothing while it is held, then again once it was poured.
    Touch();
    EXPECT_TRUE(water->IS_COLLECTED());
    // The water is still held, so this touch adds no second collect sound and the count stays at
    // 1.
    Touch();
    EXPECT_EQ(Count("water-collect"), 1);
    // Posting the event uses up the water without any device to pour it into. The next touch must
    // then hand it out again and clear its used flag.
    Post(TheEventManager::COLLECTION_ITEM_EVENTS::use_item, water);
    ASSERT_TRUE(water->IS_USED());
    Touch();
    EXPECT_TRUE(water->IS_COLLECTED());
    EXPECT_FALSE(water->IS_USED());
    EXPECT_EQ(Count("water-collect"), 2);

    // A new run finds it finished, on its film's last picture.
    Restart();
    // The reload comes before MakeSource, so the new source starts from the reloaded settings.
    engine::Settings::Reload();
    MakeSource();
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(AtEndPicture());
    EXPECT_FALSE(film->IS_PLAYING());
}

TEST_F(BlueWaterSourceTest, LeftInTheMiddleOfItsFilmTheSourceIsNotFinishedAndStartsOver) {
    // With both parts already used, a single touch is enough to start the film.
    Used({"funnel", "crystal"});
    MakeSource();
    Touch();
    // At 0.6 s the last picture already shows but the finish does not count yet; the full wait
    // used elsewhere is 1.2 s. Leaving in this gap is the case under test.
    harness->StepSeconds(0.6);
    ASSERT_TRUE(AtEndPicture());
    Leave();
    // Leaving both stops the film and takes it back from its last picture, so nothing looks
    // finished on return.
    EXPECT_FALSE(AtEndPicture());
    EXPECT_FALSE(film->IS_PLAYING());
    Enter();
    EXPECT_FALSE(AtEndPicture());
    EXPECT_FALSE(source->isFinished());
    EXPECT_FALSE(Finished());
    // The parts stayed in, so one touch replays the film from the start and this time it may run
    // out.
    Touch();
    harness->StepSeconds(1.2);
    EXPECT_TRUE(Finished());
}

// ---- the cabinet with the axe and the flag

class AxeCabinetTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        key = MakeItem("key");
        head = MakeItem("head");
        handle = MakeItem("handle");
        flag = MakeItem("flag");
        spoon = MakeItem("spoon");
    }
    // Like MakeSource, it needs the items' starting state set beforehand. The door and flag
    // objects are also kept in the fixture so that tests can tap them directly.
    void MakeCabinet() {
        Build({key, head, handle, flag, spoon});
        engine::Object* o = Part("Cabinet", 0, 0, 6, 4);
        cabinet = o->AddComponent<Cabinet15Axe>();
        engine::Object* zoomObject = Part("Zoom", 0, 0, 0, 0, o);
        zoom = zoomObject->AddComponent<engine::Camera>();
        zoom->orthographicSize = 2.5f;
        zoom->depth = 1;
        zoomObject->AddComponent<KindOfCamera>()->eKIND_OF_CAMERA =
            KindOfCamera::KIND_OF_CAMERA::zoom_item_camera;
        // The close-up starts switched off, which lets a test see that the first tap turned it on.
        zoomObject->SetActive(false);
        cabinet->thisItemCameraControl.thisItemCamera = zoom;
        cabinet->thisMainCloset = MakeCloset("Main", o);
        cabinet->objMainCabinetDoor1 = door1 = Part("Door1", -2, 0, 0.9f, 3, o);
        cabinet->objMainCabinetDoor2 = door2 = Part("Door2", -1, 0, 0.9f, 3, o);
        engine::Object* axeObject = Part("Axe", 1.5f, 0, 2, 2.5f, o);
        cabinet->objAxe = axeObject;
        cabinet->thisAxeCloset = MakeCloset("Glass", axeObject);
        cabinet->objHindingFlag = flagObject = Part("Flag", 1.5f, -1.5f, 1, 0.6f, o);
        flagObject->SetActive(false);
        cabinet->thisMainKeyManager.ARRAY_COLLECTION_ITEM_DATA = {key};
        cabinet->thisAxeManager.ARRAY_COLLECTION_ITEM_DATA = {head, handle};
        cabinet->data18Flag = flag;
        cabinet->auTouching = Clip("touch");
        cabinet->auOpeningCabinet = Clip("open");
        cabinet->auClosingCabinet = Clip("close");
        Start();
        Enter();
    }
    /// A tap on a part of the cabinet as the close-up shows it.
    void ZoomTap(const engine::Object* o) {
        // The position is projected through the close-up camera, so the tap lands on the part only
        // once the first tap has opened that view.
        harness->Tap(zoom->WorldToScreenPoint(o->GetTransform()->Position()));
        harness->Step();
    }
    bool MainOpen() const { return cabinet->thisMainCloset->isOpening(); }
    bool AxeOpen() const { return cabinet->thisAxeCloset->isOpening(); }

    std::shared_ptr<CollectionItemData> key, head, handle, flag, spoon;
    Cabinet15Axe* cabinet = nullptr;
    engine::Camera* zoom = nullptr;
    engine::Object *door1 = nullptr, *door2 = nullptr, *flagObject = nullptr;
};

TEST_F(AxeCabinetTest, TheDoorsTakeTheKeyBeforeOpeningAndTheAxeFreesTheHiddenFlag) {
    Hold({"key", "head", "handle", "spoon"});
    MakeCabinet();
    Tap(cabinet->GetObject());
    ASSERT_TRUE(zoom->GetObject()->ActiveSelf()) << "the first tap only zooms in";

    // Locked doors take what is offered instead of opening.
    ZoomTap(door1);
    Select(spoon);
    ZoomTap(door1);
    EXPECT_FALSE(spoon->IS_USED());
    Select(key);
    // The key is offered at the second door although the first was tried before; either door takes
    // it. This tap only uses the key, and the doors stay shut until the next one.
    ZoomTap(door2);
    EXPECT_TRUE(key->IS_USED());
    EXPECT_FALSE(MainOpen());
    ZoomTap(door2);
    EXPECT_TRUE(MainOpen());
    // Both doors belong to one closet: the second opened it and the first closes it, which gives
    // one opening and one closing sound.
    ZoomTap(door1);
    EXPECT_FALSE(MainOpen());
    EXPECT_EQ(Count("open"), 1);
    EXPECT_EQ(Count("close"), 1);
    EXPECT_EQ(Count("touch"), 0) << "the cabinet has no touch sound";

    Select(spoon);
    // The axe refuses the spoon and takes the head, but one part of two neither opens its closet
    // nor shows the flag.
    ZoomTap(cabinet->objAxe.Get());
    Select(head);
    ZoomTap(cabinet->objAxe.Get());
    EXPECT_FALSE(spoon->IS_USED());
    EXPECT_TRUE(head->IS_USED());
    EXPECT_FALSE(AxeOpen());
    EXPECT_FALSE(Shown(flagObject));
    Select(handle);
    // Unlike the main doors, the axe closet opens on the very tap that adds its last part, with no
    // further tap needed.
    ZoomTap(cabinet->objAxe.Get());
    EXPECT_TRUE(AxeOpen());
    ASSERT_TRUE(Shown(flagObject));

    ZoomTap(flagObject);
    EXPECT_TRUE(flag->IS_COLLECTED());
    EXPECT_FALSE(Shown(flagObject));
}

TEST_F(AxeCabinetTest, ANewRunRestoresTheDoorsTheAxeClosetAndTheFlagFromTheRecord) {
    struct Case {
        const char* name;
        std::vector<std::string> used, held;
        bool mainOpen, axeOpen, flagShown;
    };
    // The rows keep the two closets independent: the key decides the main doors, and head plus
    // handle together decide the axe closet. The flag shows only when the axe closet is open and
    // the flag is not held, so the last row has an open closet and no flag.
    const Case cases[] = {
        {"nothing in", {}, {}, false, false, false},
        {"half the axe", {"head"}, {}, false, false, false},
        {"key and axe, flag still there", {"key", "head", "handle"}, {}, true, true, true},
        {"axe, flag taken", {"head", "handle"}, {"flag"}, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row begins with a fresh run; the item states go in after the restart and before the
        // cabinet is built.
        Restart();
        Used(k.used);
        Hold(k.held);
        MakeCabinet();
        // A used key brings the doors back open, even though in live play the tap that used it
        // left them shut.
        EXPECT_EQ(MainOpen(), k.mainOpen);
        EXPECT_EQ(AxeOpen(), k.axeOpen);
        EXPECT_EQ(Shown(flagObject), k.flagShown);
    }
}

// ---- the way to the outro

class GoToOutroTest : public game_test::StoryFixture {};

TEST_F(GoToOutroTest, ATapOpensTheOutroUnlessItLandsOnTheUi) {
    Start();
    engine::Object* door = Tappable("Exit", 0, 0);
    door->AddComponent<GoToOutro>();
    Step();

    // The hook is a static shared with other tests, so it is set to null again at the end.
    // Answering true makes the tap count as one on the UI, and no load may start.
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return true; };
    TapOn(door);
    Step(2);
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);

    RaycastUIRemover::IsUIElementAt = [](engine::Vec2) { return false; };
    TapOn(door);
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
    // The tap raises the loading flag at once; these steps give the load time to make Outro the
    // active scene.
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Outro");
    RaycastUIRemover::IsUIElementAt = nullptr;
}

}  // namespace
