#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The open or closed look of a door leaf, a cabinet or a puzzle's reward. A closet with an id
/// starts in the state stored under that id in the settings; one without keeps its authored look.
class Closet : public engine::Component {
  public:
    /// What shows in one state: a status object and the objects that go with it.
    class ObjStatus {
      public:
        engine::Ref<engine::Object> objObjectStatus;
        std::vector<engine::Ref<engine::Object>> objShowing;

        /// The status object is active in the scene.
        bool isShowing() const;
        /// (De)activates the status object and every present object that goes with it.
        void SetStatus(bool value);
    };

    /// Key of the stored state; empty for none.
    std::string strID;
    ObjStatus thisOpenStatus;
    ObjStatus thisClosetatus;

    /// The open status is active in the scene.
    bool isOpening() const;
    /// The settings hold 1 under strID.
    bool isStotageState() const;
    /// Stores 1 or 0 under strID and flushes the settings.
    void isStotageState(bool value);

    /// Shows one state and hides the other; closets make no sound themselves.
    void Open(bool _open, bool _withSound = false);
    void CloseOpen() { Open(!isOpening()); }
    void SetID(const std::string&) {}
    /// Authoring command "Change ObjHidingPOS": moves each status's objects onto its status
    /// object (x and y, z 0).
    void ChangeObjHindingPos();

    void OnCreate() override;
};
