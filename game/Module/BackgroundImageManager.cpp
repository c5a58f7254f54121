/*
 * Measures the screen ratio once at start and applies one of three pictures, leaving the image
 * unchanged when the chosen picture is missing.
 */
#include "game/Module/BackgroundImageManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/Module/KindOfDevice.h"

KEYHOLE_REFLECT(BackgroundImageManager, engine::Component, FIELD(imaBackground),
                FIELD(sprBG_phone21), FIELD(sprBG_phone16), FIELD(sprBG_tablet))

void BackgroundImageManager::OnStart() {
    const float ratio = KindOfDevice().GetScreenRatio();
    engine::Log::Info(std::to_string(ratio));
    std::shared_ptr<const engine::SpriteAsset> chosen = sprBG_phone16;
    // Both bounds are inclusive: 2.0 takes phone21, 1.5 takes tablet and 1.78 keeps phone16.
    if (ratio >= 2.0f)
        chosen = sprBG_phone21;
    else if (ratio <= 1.53f)
        chosen = sprBG_tablet;
    if (chosen && imaBackground) imaBackground->sprite = chosen;
}
