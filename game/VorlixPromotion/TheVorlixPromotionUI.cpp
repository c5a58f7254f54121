/*
 * Fills a panel with one card per game of the current platform, cloned from a sample object. It
 * builds once in OnStart, which picks up a list parsed before the panel existed, and again at each
 * update event. A rebuild destroys the old cards before it makes new ones. Without a manager the
 * panel stays as it is.
 */
#include "game/VorlixPromotion/TheVorlixPromotionUI.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/VorlixPromotion/TheVorlixPromotionManager.h"
#include "game/VorlixPromotion/TrackUI.h"

KEYHOLE_REFLECT(TheVorlixPromotionUI, engine::Component, FIELD(objTrackUISample), FIELD(tranGroup),
                FIELD(fTracklocalScale))

void TheVorlixPromotionUI::OnCreate() {
    TheVorlixPromotionManager::OnUpdateGameinfoList.Subscribe(this,
                                                              &TheVorlixPromotionUI::UpdateTrackUI);
}

void TheVorlixPromotionUI::OnDestroy() {
    // The event is static and outlives the panel, so the subscription has to be taken back here.
    TheVorlixPromotionManager::OnUpdateGameinfoList.Unsubscribe(
        this, &TheVorlixPromotionUI::UpdateTrackUI);
}

void TheVorlixPromotionUI::OnStart() {
    UpdateTrackUI();
    if (engine::Object* sample = objTrackUISample.Get())
        fTracklocalScale = sample->GetTransform()->LocalScale();
}

void TheVorlixPromotionUI::UpdateTrackUI() {
    TheVorlixPromotionManager* manager = TheVorlixPromotionManager::Instance();
    if (!manager) return;
    for (const auto& card : ListTrackUI) {
        // The list holds references, so a card that was already destroyed elsewhere yields null
        // and is skipped.
        if (TrackUI* track = card.Get()) GetWorld()->Destroy(track->GetObject());
    }
    ListTrackUI.clear();
    engine::Object* sample = objTrackUISample.Get();
    engine::Transform* group = tranGroup.Get();
    if (sample && group) {
        // A copy: a card's button may raise a rebuild while the list is walked.
        const auto list = manager->thisPlatformInfo.GetList();
        for (const auto& game : list) {
            engine::Object* clone = GetWorld()->Instantiate(sample, group->GetObject());
            if (!clone) continue;
            clone->GetTransform()->SetLocalScale(fTracklocalScale);
            // The sample is hidden after the first build, so its clones have to be switched on
            // explicitly.
            clone->SetActive(true);
            TrackUI* track = clone->GetComponent<TrackUI>();
            if (!track) continue;
            track->GAME_INFO(game);
            ListTrackUI.emplace_back(track);
        }
    }
    if (sample) sample->SetActive(false);
}
