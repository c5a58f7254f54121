#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

namespace engine {
class Text;
}

/// The message box: a text, an OK button that acts on the kind of message, and a close button.
class Note : public Popup {
  public:
    enum class NOTE {
        no_internet = 0,
        new_game = 1,
        not_enought_gem = 2,
        purchased_successful = 3,
        purchased_failed = 4,
    };

    /// The first Note created. Callers open the popup, then call Instance->ShowContent.
    static inline engine::Ref<Note> Instance;

    engine::Ref<engine::Button> buOK;
    engine::Ref<engine::Text> txtContent;
    NOTE eCurrentNote = NOTE::no_internet;

    void OnCreate() override;
    void OnStart() override;

    void ShowContent(NOTE _content);
    /// Any text, with only the close button; eCurrentNote is kept.
    void ShowContent(const std::string& _content);

  private:
    void SetButton(engine::Button* _bu);
    void SetText(const std::string& _text);
};
