/*
 * Pairs the lines of a text asset with voice clips by index and plays them through the shared
 * sound-effect source. ReadLines must run before the text or voice of a line is requested.
 */
#include <algorithm>

#include "engine/media/TextAsset.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheVoiceManager.h"
#include "game/Module/TrimText.h"

using TextVoice = TheVoiceManager::TextVoice;

void TextVoice::ReadLines() {
    ListText.clear();
    if (dataTextAsset && dataTextAsset->text)
        ListText = TrimText::GetArrayString(dataTextAsset->text->Text());
    iTotal = static_cast<int>(ListText.size());
}

std::string TextVoice::GetText(int _index) const {
    if (ListText.empty()) return {};
    return ListText[static_cast<std::size_t>(std::clamp(_index, 0, iTotal - 1))];
}

void TextVoice::PlayVoice(int _index) {
    StopVoice();
    if (ListText.empty()) return;
    const auto line = static_cast<std::size_t>(std::clamp(_index, 0, iTotal - 1));
    // Clamped to the lines, not the voices: a line past the last voice must not replay it.
    if (line >= ListVoice.size()) return;
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlayOneShot(ListVoice[line], 1.0f);
}

// Stops the whole SOUND source, not just a voice.
void TextVoice::StopVoice() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance()) audio->SOUND.Stop();
}
