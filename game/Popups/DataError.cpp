/*
 * Routes both buttons to one handler, which tells them apart by the pointer captured at start.
 */
#include "game/Popups/DataError.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_REFLECT(DataError, Popup, FIELD(buQuit), FIELD(buReset))

void DataError::OnStart() {
    Popup::OnStart();
    engine::Button* quit = buQuit.Get();
    engine::Button* reset = buReset.Get();
    AddClick(buQuit, [this, quit] { SetButton(quit); });
    AddClick(buReset, [this, reset] { SetButton(reset); });
}

void DataError::SetButton(engine::Button* _bu) {
    if (_bu == buQuit.Get()) {
        engine::Log::Info("Exiting the game...");
        engine::App::RequestQuit();
    } else if (_bu == buReset.Get()) {
        // The reset comes before the scene change, so that the main menu opens after the data was
        // reset. Each step is skipped on its own when its manager is missing.
        if (TheDataManager* data = TheDataManager::GetInstance()) data->ResetAllData();
        if (TheUIManager* ui = TheUIManager::GetInstance())
            ui->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::MainMenu);
    }
}
