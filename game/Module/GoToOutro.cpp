/*
 * Opens the outro scene on a tap and declares the same object as the end of the game's progress.
 */
#include "game/Module/GoToOutro.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/RaycastUIRemover.h"

void GoToOutro::OnTap(const engine::PointerEvent&) {
    // A tap that landed on the interface must not also end the game.
    if (RaycastUIRemover::isTouchedUI()) return;
    TheUIManager* ui = TheUIManager::GetInstance();
    if (ui && ui->SCENE_MANAGER)
        ui->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::Outro);
}

KEYHOLE_REFLECT(GoToOutro, engine::Component)

static const bool kGoToOutroProgress = ProgressModel::Declare<GoToOutro>(
    [](const GoToOutro& g, ProgressModel& m) { m.End(*g.GetObject(), {}); });
