/*
 * Builds and tears down a small world in which the money side of the game runs against simulated
 * adverts, store, audio and analytics. SetUp brings the process-wide services to a known state and
 * fills in default settings, which a test may still change. Start then hands those settings to the
 * services and wires up the scene, and the query methods read back what happened: posted events,
 * recorded sounds, analytics and popup state. TearDown undoes the process-wide changes, so that
 * one test does not leak into the next.
 */
#include "EconomyFixture.h"

#include <stdlib.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioSource.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/services/AdScreen.h"
#include "engine/services/Analytics.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Popups/Note.h"
#include "game/Popups/Processing.h"
#include "game/Popups/RemoveAd.h"
#include "game/Popups/Shop.h"
#include "game/Popups/ShopTrack.h"
#include "game/Popups/SkipPuzzle.h"
#include "game/Popups/WatchAdForGold.h"
#include "game/Popups/WatchAdShopUI.h"
#include "game/Scripobject/InfoGame.h"
#include "tests/game/PopupBuilder.h"

namespace economy_test {

namespace {

using game_test_support::AddButton;
using game_test_support::AddPopup;
using game_test_support::AddText;

// A generated tone will do for every sound, because OneShots tells the recorded sounds apart by
// name alone.
std::shared_ptr<const engine::AudioClipAsset> Clip(const std::string& name) {
    return engine::AudioClipAsset::Of(engine::AudioClip::Tone(name, 440.0, 0.05, 0.2).clip);
}

}  // namespace

// Only remove_ads becomes a non-consumable product; every other kind can be bought again. Names
// and store ids derive from `id`: "pack50" gives "pack50 name", "android.pack50", "amazon.pack50"
// and "ios.pack50". The ids differ per platform, so a lookup with the wrong platform's id cannot
// match by accident.
std::shared_ptr<IapConfig> EconomyFixture::Product(IapConfig::PRODUCT product,
                                                   const std::string& id, int gems, float price) {
    auto record = std::make_shared<IapConfig>();
    record->eProduct = product;
    record->eProductType = product == IapConfig::PRODUCT::remove_ads
                               ? engine::StoreProductType::NonConsumable
                               : engine::StoreProductType::Consumable;
    record->strName = id + " name";
    record->strDes = id + " description";
    record->iGemToAdd = gems;
    record->fPrice = price;
    record->strAndroidStoreId = "android." + id;
    record->strAmazonStoreId = "amazon." + id;
    record->strIOSStoreId = "ios." + id;
    return record;
}

void EconomyFixture::SetUp() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keyhole-economy-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and `pattern` holds the
    // real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::Paths::SetRoot(root);
    engine::App::Reset();
    engine::App::InterceptLinks();
    // The simulated store below is keyed by the Android ids, so the platform has to agree with
    // them.
    engine::App::SetPlatform(engine::Platform::Android);
    engine::Reachability::SetOverride(true);
    engine::Analytics::Default().Configure({});
    engine::Analytics::Default().Clear();
    engine::AdScreen::Reset();
    engine::AdScreen::SetPlayerCloses(false);
    recorder = std::make_shared<engine::HeadlessAudio>();
    engine::AudioBackend::Install(recorder);
    log = std::make_unique<engine::LogCapture>();
    harness = std::make_unique<engine::Harness>();
    // The services run on this world's clock, so the harness must exist first, and TearDown
    // releases them in the opposite order.
    services = std::make_unique<testing_support::ServicesOnGameClock>(harness->GetWorld());
    // Keeps every posted event in order, which is what Posted counts.
    TheEventManager::OnGameEvents.Subscribe(
        engine::HandlerKey{this, "events"}, [this](GE e) { events.push_back(e); }, life);

    // Both networks get the same short delays, 0.1 s to start and 0.1 s to fill, so they fit well
    // within the two seconds that Start waits. An advert of any format lasts one second.
    for (engine::AdNetworkSettings* s : {&primary, &secondary}) {
        s->initDelaySeconds = 0.1;
        for (auto f : {engine::AdFormat::Banner, engine::AdFormat::Interstitial,
                       engine::AdFormat::Rewarded}) {
            s->Unit(f).fillDelaySeconds = 0.1;
            s->Unit(f).durationSeconds = 1.0;
        }
    }
    store.delaySeconds = 0.1;
    freeCoin = Product(IapConfig::PRODUCT::free_coin, "free", 0, 0);
    pack50 = Product(IapConfig::PRODUCT::gold_pack_1, "pack50", 50, 1.99f);
    removeAds = Product(IapConfig::PRODUCT::remove_ads, "noads", 0, 2.99f);
    // The free-coin record is left out, since it is earned by watching an advert and not bought.
    // The store's text for the pack reads "€pack50 name", which cannot be mistaken for the
    // record's own price of 1.99.
    for (const auto& p : {pack50, removeAds})
        store.products[p->strAndroidStoreId] = {true, false, "€" + p->strName,
                                                engine::StorePurchaseOutcome::succeed};
}

void EconomyFixture::TearDown() {
    // The services were built on the harness's world and must go before it. The world in turn goes
    // while the log capture and the audio recorder are still installed.
    services.reset();
    harness.reset();
    engine::AdNetwork::Primary().Configure({});
    engine::AdNetwork::Secondary().Configure({});
    engine::Store::Default().Configure({});
    engine::AdScreen::Reset();
    log.reset();
    TheEventManager::ClearAllForTests();
    // These hooks are static, so one set by a test would otherwise outlive the objects it refers
    // to.
    TheDataManager::ShowDataErrorPopup = nullptr;
    TheDataManager::OpenMainMenuScene = nullptr;
    engine::Reachability::ClearOverride();
    engine::AudioBackend::Install(nullptr);
    engine::Time::SetTimeScale(1.0f);
    engine::App::Reset();
    engine::Paths::SetRoot({});
    // With an error code, remove_all reports a failed clean-up there and does not throw; the
    // result is ignored.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// Settings are copied into the services here, so changes to `primary`, `secondary`, `store` or
// `secondaryEnabled` have to come before this call. Without `settle` only one frame runs, which
// leaves a test in the middle of the start-up.
void EconomyFixture::Start(bool settle) {
    engine::AdNetwork::Primary().Configure(primary);
    engine::AdNetwork::Secondary().Configure(secondary);
    engine::Store::Default().Configure(store);
    engine::World& world = harness->GetWorld();
    // Components are added first and get their references afterwards, so creation stays on hold
    // until everything below is wired.
    auto hold = world.HoldCreation();
    auto* data = world.CreateObject("Data")->AddComponent<TheDataManager>();
    data->isDontDestroyMe = true;
    auto info = std::make_shared<InfoGame>();
    info->strAdmob_IdPublisher = "pub-1";
    info->strAdmob_Id_Banner = "banner-1";
    info->strAdmob_Id_Interstitital = "interstitial-1";
    info->strAdmob_Id_VideoReward = "rewarded-1";
    info->strSecondaryAdsId = "game-2";
    data->INFO_GAME_MANAGER.AddItem(info);
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>()->isMain = true;

    engine::Object* uiObject = world.CreateObject("UI");
    uiObject->AddComponent<engine::Canvas>();
    auto* ui = uiObject->AddComponent<TheUIManager>();
    note = AddPopup<Note>(ui, POP_UP::note, "Note");
    note->buOK = AddButton(note->GetObject(), "OK");
    note->txtContent = AddText(note->GetObject(), "Content");
    AddPopup<Processing>(ui, POP_UP::processing, "Processing");

    auto* shop = AddPopup<Shop>(ui, POP_UP::shop, "Shop");
    packCard = world.CreateObject("PackCard", shop->GetObject())->AddComponent<ShopTrack>();
    // The card, the purchase manager and the store entry all go back to the same product record,
    // so their ids agree.
    packCard->dataIAP = pack50;
    packCard->buBuy = AddButton(packCard->GetObject(), "Buy");
    packCard->txtPrice = AddText(packCard->GetObject(), "Price");
    packCard->txtContent = AddText(packCard->GetObject(), "Content");
    removeAdsCard = world.CreateObject("NoAdsCard", shop->GetObject())->AddComponent<ShopTrack>();
    removeAdsCard->dataIAP = removeAds;
    removeAdsCard->buBuy = AddButton(removeAdsCard->GetObject(), "Buy");
    removeAdsCard->txtPrice = AddText(removeAdsCard->GetObject(), "Price");
    removeAdsCard->txtContent = AddText(removeAdsCard->GetObject(), "Content");
    adCard = world.CreateObject("AdCard", shop->GetObject())->AddComponent<WatchAdShopUI>();
    // The advert card and the free-gold popup share one record, so a change to it affects both.
    adCard->data = freeCoin;
    adCard->buWatchAd = AddButton(adCard->GetObject(), "Watch");
    adCard->txtDes = AddText(adCard->GetObject(), "Des");
    adCard->objLock = world.CreateObject("Lock", adCard->GetObject());

    skip = AddPopup<SkipPuzzle>(ui, POP_UP::skip_puzzle, "SkipPuzzle");
    skip->buSkip = AddButton(skip->GetObject(), "Skip");
    skip->txtPrice = AddText(skip->GetObject(), "Price");
    freeGold = AddPopup<WatchAdForGold>(ui, POP_UP::free_golds, "FreeGolds");
    freeGold->thisFreeGoldsData = freeCoin;
    freeGold->buWatchAd = AddButton(freeGold->GetObject(), "Watch");
    freeGold->buClam = AddButton(freeGold->GetObject(), "Claim");
    freeGold->txtValueToAdd = AddText(freeGold->GetObject(), "Value");
    freeGold->objScreenQuestion = world.CreateObject("Question", freeGold->GetObject());
    freeGold->objScreenSuccess = world.CreateObject("Success", freeGold->GetObject());
    removeAd = AddPopup<RemoveAd>(ui, POP_UP::remove_ad, "RemoveAd");
    removeAd->buRemoveAD = AddButton(removeAd->GetObject(), "Remove");
    removeAd->buRestorePurchares = AddButton(removeAd->GetObject(), "Restore");
    removeAd->txtContent = AddText(removeAd->GetObject(), "Content");
    removeAd->txtPrice = AddText(removeAd->GetObject(), "Price");
    removeAd->thisIAPRemoveAdData = removeAds;

    engine::Object* audioObject = world.CreateObject("Audio");
    auto* audio = audioObject->AddComponent<TheAudioManager>();
    audio->SOUND._audioSource =
        world.CreateObject("Sound", audioObject)->AddComponent<engine::AudioSource>();
    audio->MUSIC._audioSource =
        world.CreateObject("Music", audioObject)->AddComponent<engine::AudioSource>();
    // Clips are found by name, so a sound that a test wants to count needs its name in this list.
    for (const char* name :
         {"ui_click", "ui_back", "sfx_zoom_camera", "sfx_coin", "sfx_show_popup"})
        audio->SOUND.LIST_CLIP.push_back(Clip(name));

    auto* firebase = world.CreateObject("Firebase")->AddComponent<TheFirebaseManager>();
    auto* ads = world.CreateObject("Ads")->AddComponent<TheAdsManager>();
    ads->thisSecondaryAds.isEnable = secondaryEnabled;
    auto* iap = world.CreateObject("IAP")->AddComponent<IAPManager>();
    // The empty slot in the middle is deliberate: the remove-ads product after it is reached only
    // if the manager steps over the gap.
    iap->LIST_IAP_PRODUCT = {pack50, nullptr, removeAds};
    // Everything is wired by now. Analytics is marked ready after the release but before the first
    // frame.
    hold.Release();
    // Analytics is ready at once: these tests look at what is sent, not at the start-up.
    firebase->isFirebaseInitialized = true;
    firebase->app = &engine::Analytics::Default();
    Step();
    // Adverts: set-up at 0.5 s, the second network loads 1 s later; the store answers in 0.2 s.
    if (settle) StepSeconds(2.0);
}

// An id without a registered popup counts as not showing, and so does a popup whose own object is
// active under an inactive parent.
bool EconomyFixture::Showing(POP_UP id) const {
    Popup* popup = UI()->GetPopup(id);
    return popup && popup->GetObject()->ActiveInHierarchy();
}

// Counts from SetUp on, so events posted during Start are included; a test interested in one
// action compares the counts before and after it.
int EconomyFixture::Posted(GE e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

// Counts one-shot plays only; a clip started in another way, such as looping music, does not add
// to it.
int EconomyFixture::OneShots(const std::string& name) const {
    return recorder->Count(engine::AudioEventKind::PlayOneShot, name);
}

// Needs Start to have run, as the note is created there. The text is returned even while the popup
// is hidden.
std::string EconomyFixture::NoteText() const {
    return note->txtContent->text;
}

// Returns copies in the order they were recorded, so the result stays valid while more events are
// sent. SetUp cleared the earlier ones.
std::vector<engine::AnalyticsEvent> EconomyFixture::EventsNamed(const std::string& name) const {
    std::vector<engine::AnalyticsEvent> out;
    for (const auto& e : engine::Analytics::Default().Events())
        if (e.name == name) out.push_back(e);
    return out;
}

// Gives an empty string both when the parameter is missing and when it holds something other than
// text, so a numeric parameter also reads as "".
std::string EconomyFixture::TextParam(const engine::AnalyticsEvent& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.name == name && std::holds_alternative<std::string>(p.value))
            return std::get<std::string>(p.value);
    return "";
}

// A null button ends only this helper, not the calling test, though the test is marked as failed.
// The button must also accept the click, so clicking one that refuses it counts as a failure.
void EconomyFixture::Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Click());
}

}  // namespace economy_test
