#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/TextFileAsset.h"
#include "engine/media/AudioClipAsset.h"
#include "game/Module/Base/MySingleton.h"

/// The intro's spoken lines: their text and one voice clip per line, played through the shared
/// sound source.
class TheVoiceManager : public MySingleton<TheVoiceManager> {
  public:
    /// One language's lines and voices.
    class TextVoice {
      public:
        /// The lines, asterisk-separated (authored).
        std::shared_ptr<const engine::TextFileAsset> dataTextAsset;
        /// One voice per line, in the same order (authored).
        std::vector<std::shared_ptr<const engine::AudioClipAsset>> ListVoice;
        std::vector<std::string> ListText;
        int iTotal = 0;
        /// The line spoken last (-1 before the first).
        int iIndex = -1;

        /// True once the last line has been spoken.
        bool isComplete() const { return iIndex + 1 == iTotal; }
        /// Reads ListText from the text asset and sets iTotal.
        void ReadLines();
        /// The line at `_index`, clamped to the lines ("" when there are none).
        std::string GetText(int _index) const;
        /// Stops the shared sound source and plays the voice of line `_index` (clamped to the
        /// lines); a line without a voice of its own stays silent.
        void PlayVoice(int _index);
        void StopVoice();
    };

    TextVoice thisTextVoiceEng;

    void OnStart() override;
};
