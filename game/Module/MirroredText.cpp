/*
 * Copies the text of txtSource into the label on its own object at start and on every update,
 * writing only when the two differ.
 */
#include "game/Module/MirroredText.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/TextLabel.h"

void MirroredText::OnStart() {
    Follow();
}

void MirroredText::OnUpdate() {
    Follow();
}

void MirroredText::Follow() {
    const engine::TextLabel* source = txtSource.Get();
    engine::TextLabel* own = GetComponent<engine::TextLabel>();
    if (source && own && own->text != source->text) own->text = source->text;
}

KEYHOLE_REFLECT(MirroredText, engine::Component, FIELD(txtSource))
