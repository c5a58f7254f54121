/*
 * Runs the gameplay screen from one controller that owns its parts as plain members: panel layout,
 * camera choice, inventory bar, note line, tap effects and start-up timer. A loaded room reaches
 * three handlers, which store its puzzle, put its camera in charge and pick the layout; camera
 * changes also set the layout, through the singleton. OnCreate subscribes to events and fills the
 * effect pool, OnStart schedules Init half a second later, and Init wires the buttons and fills
 * the bar. OnUpdate then drives the timed parts each frame. The current puzzle is shared state:
 * the layout switch reads it to decide on the skip and reset buttons, so it has to be stored
 * first.
 */
#include "game/Maincode/MainCode_Gameplay.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/HintManager/TheHintManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/CollectionItemButton.h"
#include "game/Module/KindOfCamera.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/PuzzleRoom.h"
#include "game/Popups/SkipPuzzle.h"
#include "game/Popups/Tutorial.h"
#include "game/Scripobject/CollectionItemData.h"

using KIND_OF_UI = MainCode_Gameplay::GameplayUI::KIND_OF_UI;
using KIND_OF_CAMERA = KindOfCamera::KIND_OF_CAMERA;

namespace {

// Matches the exact type, so a class derived from PuzzleRoom does not count as a puzzle room here.
// The null test comes first because typeid on a dereferenced null pointer throws.
bool IsPuzzleRoom(const Room* room) {
    return room && typeid(*room) == typeid(PuzzleRoom);
}

// The camera slots are not cleared when a camera goes inactive, so a set reference alone does not
// mean that camera is in use; both tests are needed.
bool PresentAndActive(const engine::Ref<KindOfCamera>& camera) {
    return camera && camera->IsActive();
}

// CameraManager holds no pointer to the controller that owns it, so it reaches the layout through
// the singleton. Without an instance the layout stays as it is.
void SetLayout(KIND_OF_UI kind) {
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
        gameplay->thisGameplayUI.eKIND_OF_UI(kind);
}

}  // namespace

// ---- GameplayUI

void MainCode_Gameplay::GameplayUI::eKIND_OF_UI(KIND_OF_UI value) {
    TheDataManager::DebugLog("000");
    // Stored before the switch and for the book layout too, so HandleOnPasswordEvent can tell
    // whether the puzzle layout is the one in force.
    _kindOfUI = value;
    switch (value) {
        // The lists are applied one after another, so an object that sits on two of them ends in
        // the state given by the later call. Keep that in mind when reordering these lines.
        case KIND_OF_UI::normal_room:
            ActiveUI(LIST_UI_NORMAL_ROOM, true);
            ActiveUI(LIST_UI_PUZZLE_ROOM, false);
            ActiveUI(LIST_UI_ZOOM_ITEM, false);
            break;
        case KIND_OF_UI::item_zoom:
            ActiveUI(LIST_UI_NORMAL_ROOM, false);
            ActiveUI(LIST_UI_PUZZLE_ROOM, false);
            ActiveUI(LIST_UI_ZOOM_ITEM, true);
            break;
        case KIND_OF_UI::puzzle_room:
            ActiveUI(LIST_UI_NORMAL_ROOM, false);
            ActiveUI(LIST_UI_PUZZLE_ROOM, true);
            ActiveUI(LIST_UI_ZOOM_ITEM, false);
            // Has to follow the activation of the puzzle list: if skip or reset is on that list,
            // the call above has just shown it whatever the puzzle allows.
            ShowPuzzleButtons();
            break;
        // The book leaves the panels as they were. When it closes, CameraManager::InactiveCamera
        // activates the camera underneath, and that sets the matching layout again.
        case KIND_OF_UI::show_mainbook:
            break;
    }
}

void MainCode_Gameplay::GameplayUI::ShowPuzzleButtons() {
    Password* password = thisCurrentPassword.Get();
    // Also guards the two calls below: with no password, open is false and the short circuit keeps
    // the pointer from being used.
    const bool open = password && !password->UNLOCKED();
    auto show = [](const engine::Ref<engine::Button>& ref, bool value) {
        if (engine::Button* b = ref.Get()) b->GetObject()->SetActive(value);
    };
    show(buSkipPuzzle, open && password->IS_ALLOW_SKIP());
    show(buResetPuzzle, open && password->IS_ALLOW_RESET());
}

void MainCode_Gameplay::GameplayUI::ActiveUI(const std::vector<engine::Ref<engine::Object>>& list,
                                             bool value) {
    for (const auto& ref : list)
        if (engine::Object* o = ref.Get()) o->SetActive(value);
}

void MainCode_Gameplay::GameplayUI::Start(engine::LifeToken owner) {
    // Buttons left unset are skipped. Each handler captures its own button pointer, and SetButton
    // compares it with the six fields to find the action.
    for (const auto* ref : {&buSetting, &buHint, &buExitFromItemCamera, &buExitFromRoomPuzzle,
                            &buSkipPuzzle, &buResetPuzzle}) {
        if (engine::Button* button = ref->Get())
            button->onClick.Add([this, button] { SetButton(button); }, owner);
    }
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    Room* current = rooms ? rooms->CURRENT_ROOM() : nullptr;
    // Without a room manager or a current room the normal layout is used; a room of any kind other
    // than main_room gets the puzzle layout.
    const bool mainRoom =
        !current || current->eKindOfRoom == TheEnumManager::KIND_OF_ROOM::main_room;
    eKIND_OF_UI(mainRoom ? KIND_OF_UI::normal_room : KIND_OF_UI::puzzle_room);
}

void MainCode_Gameplay::GameplayUI::HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event,
                                                      Room* _room) {
    // Only a puzzle room replaces the stored password. After a move to a normal room the last one
    // stays, which does no more than wait, since the skip and reset buttons are only refreshed for
    // the puzzle layout.
    if (_event != TheEventManager::ROOM_EVENT::RoomLoaded) return;
    if (IsPuzzleRoom(_room)) thisCurrentPassword = static_cast<PuzzleRoom*>(_room)->thisPassword();
}

void MainCode_Gameplay::GameplayUI::HandleOnPasswordEvent(TheEventManager::PASSWORD_EVENTS _event,
                                                          Password* _password) {
    // Solved in its own room: skip and reset go at once, not at the next room load, so the
    // player is never offered (and charged for) a skip of a solved puzzle.
    if (_event != TheEventManager::PASSWORD_EVENTS::unlocked || !_password) return;
    // A puzzle solved elsewhere, or while another layout is up, changes nothing here. Nothing is
    // lost by that, because the switch back to the puzzle layout runs ShowPuzzleButtons again.
    if (_password == thisCurrentPassword.Get() && _kindOfUI == KIND_OF_UI::puzzle_room)
        ShowPuzzleButtons();
}

void MainCode_Gameplay::GameplayUI::SetButton(engine::Button* button) {
    using SOUND = TheAudioManager::SoundManager::SOUND;
    using POP_UP = TheUIManager::POP_UP;
    // After this test an unset field cannot match by accident, since its null pointer never equals
    // a real button.
    if (!button) return;
    auto sound = [](SOUND s) {
        if (TheAudioManager* audio = TheAudioManager::GetInstance()) audio->SOUND.PlaySound(s);
    };
    auto popup = [](POP_UP p) {
        if (TheUIManager* ui = TheUIManager::GetInstance()) ui->ShowPopup(p);
    };
    if (button == buSetting.Get()) {
        popup(POP_UP::setting);
        sound(SOUND::ui_click);
    } else if (button == buHint.Get()) {
        popup(POP_UP::hint);
        sound(SOUND::ui_click);
    } else if (button == buExitFromItemCamera.Get()) {
        // Goes through the controller's camera manager, because GameplayUI knows no cameras. No
        // layout is set on this path; that belongs to the camera manager.
        if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
            gameplay->thisCameraManager.HideZoomItemCamera();
        sound(SOUND::ui_back);
    } else if (button == buExitFromRoomPuzzle.Get()) {
        sound(SOUND::ui_back);
        if (Password* password = thisCurrentPassword.Get()) {
            password->HideUI();
        } else if (TheRoomManager* rooms = TheRoomManager::GetInstance()) {
            // A puzzle room authored without a puzzle still lets the player out.
            rooms->Load(rooms->PREVIOUS_ROOM());
        }
    } else if (button == buSkipPuzzle.Get()) {
        // Showing is synchronous, so the popup's instance exists when the puzzle is handed over.
        popup(POP_UP::skip_puzzle);
        if (SkipPuzzle* skip = SkipPuzzle::Instance.Get()) skip->Init(thisCurrentPassword.Get());
        sound(SOUND::ui_click);
    } else if (button == buResetPuzzle.Get()) {
        if (Password* password = thisCurrentPassword.Get()) password->ResetPuzzle();
        sound(SOUND::ui_click);
    }
}

// ---- CameraManager

engine::Camera* MainCode_Gameplay::CameraManager::GetCurrentActiveCamera() const {
    // The order of this list is the priority. With the book open over a puzzle room both cameras
    // can be active, and the book's is returned, so taps are placed in the view on top.
    for (const auto* ref :
         {&thisMainBookCamera, &thisPuzzleRoomCamera, &thisZoomItemCamera, &thisNormalRoomCamera})
        if (PresentAndActive(*ref)) return (*ref)->thisCamera();
    return nullptr;
}

// Records the camera under its kind, then sets the layout for it. InactiveCamera calls this again
// for a camera that was already recorded, so activating the same camera twice has to be harmless.
void MainCode_Gameplay::CameraManager::ActiveCamera(KindOfCamera* camera) {
    if (!camera) return;
    switch (camera->eKIND_OF_CAMERA) {
        case KIND_OF_CAMERA::normal_room_camera:
            // A room camera taking charge ends any close-up still open. This comes before
            // SetLayout: if the deactivation reports back through InactiveCamera, the layout set
            // there is overwritten by the right one.
            if (thisZoomItemCamera && thisZoomItemCamera.Get() != camera)
                thisZoomItemCamera->IsActive(false);
            thisNormalRoomCamera = camera;
            SetLayout(KIND_OF_UI::normal_room);
            break;
        case KIND_OF_CAMERA::puzzle_room_camera:
            // Unlike the normal room case, an active close-up is left on, so that leaving the
            // puzzle can return to it.
            thisPuzzleRoomCamera = camera;
            SetLayout(KIND_OF_UI::puzzle_room);
            break;
        case KIND_OF_CAMERA::zoom_item_camera:
            // Only a different close-up is switched off; without the comparison, handing control
            // back to the recorded close-up would turn it off.
            if (thisZoomItemCamera && thisZoomItemCamera.Get() != camera)
                thisZoomItemCamera->IsActive(false);
            thisZoomItemCamera = camera;
            SetLayout(KIND_OF_UI::item_zoom);
            break;
        case KIND_OF_CAMERA::main_book:
            thisMainBookCamera = camera;
            SetLayout(KIND_OF_UI::show_mainbook);
            break;
        case KIND_OF_CAMERA::other:
            break;
    }
}

// Picks the successor by walking down the same priority as GetCurrentActiveCamera, starting below
// the kind that closed. The recorded references stay set and are filtered by PresentAndActive.
void MainCode_Gameplay::CameraManager::InactiveCamera(KindOfCamera* camera) {
    if (!camera) return;
    // Example: a puzzle opened from a close-up leaves the close-up active, so closing the puzzle
    // finds it first and restores the item_zoom layout; only without one does control go to the
    // normal room.
    auto afterPuzzle = [this] {
        if (PresentAndActive(thisZoomItemCamera)) {
            ActiveCamera(thisZoomItemCamera.Get());
        } else if (PresentAndActive(thisNormalRoomCamera)) {
            ActiveCamera(thisNormalRoomCamera.Get());
        }
    };
    switch (camera->eKIND_OF_CAMERA) {
        case KIND_OF_CAMERA::normal_room_camera:
        case KIND_OF_CAMERA::other:
            break;
        case KIND_OF_CAMERA::puzzle_room_camera:
            afterPuzzle();
            break;
        case KIND_OF_CAMERA::zoom_item_camera:
            if (PresentAndActive(thisNormalRoomCamera)) ActiveCamera(thisNormalRoomCamera.Get());
            break;
        case KIND_OF_CAMERA::main_book:
            // The book can be opened over a puzzle, a close-up or a room, so the puzzle camera is
            // tried before the shared fallback.
            if (PresentAndActive(thisPuzzleRoomCamera)) {
                ActiveCamera(thisPuzzleRoomCamera.Get());
            } else {
                afterPuzzle();
            }
            break;
    }
}

void MainCode_Gameplay::CameraManager::HideZoomItemCamera() {
    if (PresentAndActive(thisZoomItemCamera)) thisZoomItemCamera->IsActive(false);
}

void MainCode_Gameplay::CameraManager::HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event,
                                                         Room* _room) {
    // RoomLoaded is the only event that moves the camera; a room without a camera leaves the one
    // in charge unchanged.
    if (_event != TheEventManager::ROOM_EVENT::RoomLoaded || !_room || !_room->thisRoomCamera)
        return;
    // Rooms must be authored with a camera kind on their camera; a room without is skipped.
    if (auto* kind = _room->thisRoomCamera->GetComponent<KindOfCamera>()) ActiveCamera(kind);
}

// ---- CollectionItemUI

void MainCode_Gameplay::CollectionItemUI::UpdateUI() {
    // All slots are emptied before any is filled, because CreateNewTrackButton hands out the first
    // slot without data. Skipping this would append the whole inventory behind the old items.
    for (const auto& ref : LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* b = ref.Get()) b->DATA(nullptr);
    TheCollectionItemManager* items = TheCollectionItemManager::GetInstance();
    if (!items) return;
    const auto inventory = items->thisThePlayerCollectionItem.MAIN_LIST();
    // Must run before the loop below, which can add created slots to the list; their positions are
    // not part of the authored row.
    CaptureRow();
    // Counts only items that found a slot. With five slots a page and five items shown, a sixth
    // makes count 6 against 5, so the bar jumps to page 1, the second. With an equal or lower
    // count the current page is kept and ShowPage clamps it.
    int count = 0;
    for (const auto& data : *inventory) {
        // A null entry leaves its slot without data, so the next pass gets the same slot again and
        // no gap appears in the bar.
        CollectionItemButton* slot = CreateNewTrackButton();
        if (!slot) break;
        // An empty entry (an id without an item) leaves the slot empty for the next item.
        slot->DATA(data);
        if (data) {
            slot->Active(true);
            ++count;
        }
    }
    // A new item is shown where it went, on the last page; otherwise the page stays.
    const int page = count > iItemsShown ? PAGE_COUNT() - 1 : iPage;
    iItemsShown = count;
    ShowPage(page);
}

void MainCode_Gameplay::CollectionItemUI::CaptureRow() {
    // A second capture would read positions that ShowPage has already moved, so the first
    // successful one is kept for good.
    if (!vAuthoredAt.empty()) return;
    for (const auto& ref : LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* b = ref.Get())
            if (auto* rect = b->GetObject()->GetComponent<engine::RectTransform>())
                vAuthoredAt.push_back(rect->anchoredPosition);
    // Five slots from x = -304 to x = 304 give 608 / 4 = 152. With fewer than two positions there
    // is no distance to measure, and the default pitch stays.
    if (vAuthoredAt.size() > 1)
        fPitch = (vAuthoredAt.back().x - vAuthoredAt.front().x) /
                 static_cast<float>(vAuthoredAt.size() - 1);
}

int MainCode_Gameplay::CollectionItemUI::SLOTS_ON_PAGE() const {
    if (iSlotsOnPage > 0) return iSlotsOnPage;
    // The minimum of 1 protects the divisions in PAGE_COUNT and PageOf from an empty list. If no
    // authored position was captured, the whole list counts as one page, however far it grows.
    return std::max(1, static_cast<int>(vAuthoredAt.empty() ? LIST_COLLECTION_ITEM_BUTTON.size()
                                                            : vAuthoredAt.size()));
}

int MainCode_Gameplay::CollectionItemUI::PAGE_COUNT() const {
    // Slots are filled in list order, so the last one holding an item ends the last page.
    int last = -1;
    for (std::size_t i = 0; i < LIST_COLLECTION_ITEM_BUTTON.size(); ++i)
        if (CollectionItemButton* b = LIST_COLLECTION_ITEM_BUTTON[i].Get(); b && b->DATA())
            last = static_cast<int>(i);
    // With five slots a page, a last item at index 4 gives 4 / 5 + 1 = 1 page, and one at index 5
    // gives 2. An empty bar still has one page, which ShowPage needs for its clamp.
    return last < 0 ? 1 : last / SLOTS_ON_PAGE() + 1;
}

int MainCode_Gameplay::CollectionItemUI::PageOf(const CollectionItemData& item) const {
    // Compares addresses, not contents: an equal item held in another object is not found.
    for (std::size_t i = 0; i < LIST_COLLECTION_ITEM_BUTTON.size(); ++i)
        if (CollectionItemButton* b = LIST_COLLECTION_ITEM_BUTTON[i].Get();
            b && b->DATA().get() == &item)
            return static_cast<int>(i) / SLOTS_ON_PAGE();
    return -1;
}

void MainCode_Gameplay::CollectionItemUI::ShowPage(int page) {
    const int perPage = SLOTS_ON_PAGE();
    const int pages = PAGE_COUNT();
    // Callers may pass a page one step outside the range, as the arrows and the swipe do.
    // PAGE_COUNT is at least 1, so the upper bound is never below 0.
    iPage = std::clamp(page, 0, pages - 1);
    const int first = iPage * perPage;
    // The row: every slot of the page that is shown, fixed empty ones included, centred.
    std::vector<CollectionItemButton*> row;
    for (std::size_t i = 0; i < LIST_COLLECTION_ITEM_BUTTON.size(); ++i) {
        CollectionItemButton* b = LIST_COLLECTION_ITEM_BUTTON[i].Get();
        if (!b) continue;
        // The page is decided by the position in the list, counting slots whose button is gone, so
        // the result agrees with PageOf and PAGE_COUNT.
        const int at = static_cast<int>(i);
        const bool onPage = at >= first && at < first + perPage;
        const bool wanted = onPage && (b->DATA() || b->isDontDestroy);
        if (b->GetObject()->ActiveSelf() != wanted) b->GetObject()->SetActive(wanted);
        if (wanted) row.push_back(b);
    }
    const float y = vAuthoredAt.empty() ? 0.0f : vAuthoredAt.front().y;
    const float centre =
        vAuthoredAt.empty() ? 0.0f : (vAuthoredAt.front().x + vAuthoredAt.back().x) * 0.5f;
    // The size is raised to at least 1 before the subtraction, as an unsigned 0 - 1 would wrap to
    // a huge span. Three slots at a pitch of 152 span 304 and land at centre - 152, centre and
    // centre + 152.
    const float span = static_cast<float>(std::max<std::size_t>(row.size(), 1) - 1) * fPitch;
    for (std::size_t k = 0; k < row.size(); ++k)
        if (auto* rect = row[k]->GetObject()->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {centre - span * 0.5f + static_cast<float>(k) * fPitch, y};
    auto arrow = [&](const engine::Ref<engine::Button>& ref, bool shown, float x) {
        engine::Button* b = ref.Get();
        if (!b) return;
        if (b->GetObject()->ActiveSelf() != shown) b->GetObject()->SetActive(shown);
        if (auto* rect = b->GetObject()->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {x, y};
    };
    // Both arrows show once there is a second page, the one that leads nowhere dimmed; the row
    // does not shift when the player reaches an end.
    const float reach = std::max(span * 0.5f, 1.5f * fPitch) + fPitch * 0.85f;
    // For three slots at a pitch of 152, reach is max(152, 228) + 129.2 = 357.2. The floor of one
    // and a half pitches keeps the arrows in the same place for rows of up to four slots.
    arrow(buPreviousPage, pages > 1, centre - reach);
    arrow(buNextPage, pages > 1, centre + reach);
    if (engine::Button* b = buPreviousPage.Get()) b->interactable = iPage > 0;
    if (engine::Button* b = buNextPage.Get()) b->interactable = iPage < pages - 1;
}

void MainCode_Gameplay::CollectionItemUI::Start(engine::LifeToken owner) {
    CaptureRow();
    // Copied into both handlers, so it carries the pointer to this bar with it. The page limits
    // are left to ShowPage.
    auto turn = [this](int by) {
        ShowPage(iPage + by);
        if (TheAudioManager* audio = TheAudioManager::GetInstance())
            audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    };
    if (engine::Button* b = buPreviousPage.Get()) b->onClick.Add([turn] { turn(-1); }, owner);
    if (engine::Button* b = buNextPage.Get()) b->onClick.Add([turn] { turn(+1); }, owner);
}

void MainCode_Gameplay::CollectionItemUI::Update() {
    engine::Object* bar = tranTrackButtonParent ? tranTrackButtonParent->GetObject() : nullptr;
    auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !bar->ActiveInHierarchy()) return;
    const engine::Vec2 at = engine::Input::PointerPosition();
    if (engine::Input::GetPointerDown()) {
        // Judged where the press begins, so a drag that merely ends on the bar turns nothing. A
        // press elsewhere also clears a swipe still marked as begun.
        isSwipeOnBar = rect->ContainsScreenPoint(at);
        vSwipeFrom = at;
    }
    if (!engine::Input::GetPointerUp() || !isSwipeOnBar) return;
    isSwipeOnBar = false;
    // Sideways by more than a slot's width, and more sideways than up or down.
    const float dx = at.x - vSwipeFrom.x;
    const float dy = at.y - vSwipeFrom.y;
    const engine::ScreenRect screen = rect->GetScreenRect();
    // The bar's height stands in for the slot width, which ties the threshold to the screen size.
    // At a height of 100 the limit is 80: dx = -90 with dy = 30 turns the page, while dy = 50
    // fails because 90 is less than 100.
    const float slot = screen.height * 0.8f;
    if (std::abs(dx) < slot || std::abs(dx) < 2.0f * std::abs(dy)) return;
    const int before = iPage;
    // Dragging to the left brings in the next page, as if the row were pulled along. At either end
    // the clamp keeps the page, and the comparison below then keeps the click silent.
    ShowPage(iPage + (dx < 0 ? 1 : -1));
    if (iPage != before)
        if (TheAudioManager* audio = TheAudioManager::GetInstance())
            audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
}

// Passing null clears the selection, since no present slot equals it. The last line also selects a
// button that is not in the list.
void MainCode_Gameplay::CollectionItemUI::ClickCollectionItemButton(CollectionItemButton* button) {
    for (const auto& ref : LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* b = ref.Get()) b->IS_CHOOSING(b == button);
    if (button) button->IS_CHOOSING(true);
}

CollectionItemButton* MainCode_Gameplay::CollectionItemUI::CreateNewTrackButton() {
    // Reusing empty slots in list order keeps the items packed at the front, which PAGE_COUNT
    // relies on. A hidden slot on another page counts as well; ShowPage decides later what is
    // visible.
    for (const auto& ref : LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* b = ref.Get(); b && !b->DATA()) return b;
    engine::Object* sample = objTrackButtonSample.Get();
    engine::World* world = engine::World::Current();
    if (!sample || !world) {
        TheDataManager::DebugLog("CollectionItemUI: no slot template");
        return nullptr;
    }
    engine::Object* parent = tranTrackButtonParent ? tranTrackButtonParent->GetObject() : nullptr;
    engine::Object* copy = world->Instantiate(sample, parent);
    if (!copy) return nullptr;
    copy->GetTransform()->SetLocalScale({1, 1, 1});
    auto* slot = copy->GetComponent<CollectionItemButton>();
    // The copy already exists in the world at this point, so it has to be destroyed or it would
    // remain under the bar as a stray object.
    if (!slot) {
        TheDataManager::DebugLog("CollectionItemUI: the slot template has no slot");
        world->Destroy(copy);
        return nullptr;
    }
    AddToListCollectionItemButton(slot);
    return slot;
}

void MainCode_Gameplay::CollectionItemUI::AddToListCollectionItemButton(
    CollectionItemButton* button) {
    // Listing a slot twice would give one button two positions in the row and shift the page
    // numbers behind it.
    for (const auto& ref : LIST_COLLECTION_ITEM_BUTTON)
        if (ref.Get() == button) return;
    LIST_COLLECTION_ITEM_BUTTON.emplace_back(button);
}

std::shared_ptr<const CollectionItemData>
MainCode_Gameplay::CollectionItemUI::GetCurrentCollectionDataToChoosed() const {
    for (const auto& ref : LIST_COLLECTION_ITEM_BUTTON)
        if (CollectionItemButton* b = ref.Get(); b && b->IS_CHOOSING()) return b->DATA();
    return nullptr;
}

// ---- NoteText

void MainCode_Gameplay::NoteText::ShowContenct(const std::string& _content) {
    if (txtContent) txtContent->text = _content;
    // Each new line restarts the full time, even if the previous one is still up.
    fShownLeft = fShowSeconds;
    // Off and on again restarts the panel's appearing animation.
    if (engine::Object* board = objBoard.Get()) {
        board->SetActive(true);
        board->SetActive(false);
        board->SetActive(true);
    }
}

void MainCode_Gameplay::NoteText::Update(float deltaTime) {
    // At zero the line is already hidden or was never timed. An fShowSeconds of 0 or less
    // therefore keeps a shown line up, because the countdown never starts.
    if (fShownLeft <= 0.0f) return;
    fShownLeft -= deltaTime;
    // The line says what just happened; an old name left up reads as the item in hand.
    if (fShownLeft <= 0.0f)
        if (engine::Object* board = objBoard.Get()) board->SetActive(false);
}

void MainCode_Gameplay::NoteText::Start() {
    if (engine::Object* board = objBoard.Get()) board->SetActive(false);
    if (txtContent) txtContent->text.clear();
}

// ---- InputEffect

engine::Object* MainCode_Gameplay::InputEffect::MakeCopy() {
    engine::World* world = engine::World::Current();
    if (!objEffect || !world) return nullptr;
    engine::Object* parent = tranParent ? tranParent->GetObject() : nullptr;
    engine::Object* copy = world->Instantiate(objEffect.Get(), parent);
    if (!copy) return nullptr;
    // Made inactive so that Get sees the copy as free and nothing plays before SetEffect has
    // placed it.
    copy->SetActive(false);
    ListObj.emplace_back(copy);
    return copy;
}

void MainCode_Gameplay::InputEffect::Start() {
    // Stops at the first failure: a missing template or world would fail for the remaining copies
    // too.
    for (int i = 0; i < iTotal; ++i)
        if (!MakeCopy()) return;
}

engine::Object* MainCode_Gameplay::InputEffect::Get() {
    // An effect is free once it is inactive. Nothing in this class switches a shown effect off, so
    // unless that happens elsewhere the pool grows with each tap.
    for (const auto& ref : ListObj)
        if (engine::Object* o = ref.Get(); o && !o->ActiveInHierarchy()) return o;
    engine::Object* copy = MakeCopy();
    // Raised here and not in MakeCopy, because Start loops up to iTotal and would chase its own
    // limit if each copy raised it.
    if (copy) ++iTotal;
    return copy;
}

void MainCode_Gameplay::InputEffect::SetEffect(engine::Vec2 _pos, float _scale) {
    engine::Object* effect = Get();
    objCurrent = effect;
    if (!effect) return;
    // Position and scale are set while the effect is still inactive, so it never appears at the
    // place of its previous tap.
    effect->GetTransform()->SetPosition({_pos.x, _pos.y, 0});
    effect->GetTransform()->SetLocalScale({_scale, _scale, _scale});
    effect->SetActive(true);
}

// ---- CountTime

void MainCode_Gameplay::CountTime::Update(float deltaTime) {
    // isInGame goes from false to true once, after fSetTimeToStop seconds of frame time, and the
    // timer then rests.
    if (isInGame) return;
    if (iCountTime < fSetTimeToStop) iCountTime += deltaTime;
    if (iCountTime >= fSetTimeToStop) isInGame = true;
}

// ---- the controller

void MainCode_Gameplay::OnCreate() {
    // A rejected duplicate leaves before it counts a visit or subscribes, so the events are not
    // handled twice.
    if (!RegisterSingleton()) return;
    if (TheDataManager* data = TheDataManager::GetInstance(); data && data->PLAYER_DATA) {
        // The count goes up before the test, so a player whose count was 0 gets the tutorial on
        // this visit, and later visits read 2 or more.
        data->PLAYER_DATA->iPlayingTime += 1;
        if (data->PLAYER_DATA->iPlayingTime == 1)
            if (TheUIManager* ui = TheUIManager::GetInstance()) {
                // The first visit's how-to starts on its first page, whatever the menu left.
                if (auto* tutorial =
                        dynamic_cast<Tutorial*>(ui->GetPopup(TheUIManager::POP_UP::tutorial)))
                    tutorial->iINDEX_TUT(0);
                ui->ShowPopup(TheUIManager::POP_UP::tutorial, 2.f);
            }
    }
    // Both pointers lead to members of this controller and are valid only as long as it lives,
    // which is why its life token goes with each subscription below.
    auto* ui = &thisGameplayUI;
    auto* cameras = &thisCameraManager;
    using Event = TheEventManager::ROOM_EVENT;
    // This handler stores the new room's password and has to run before the other two room
    // handlers, since both can switch to the puzzle layout and ShowPuzzleButtons reads that
    // password.
    TheEventManager::OnRoomEvent.Subscribe(
        engine::HandlerKey::Of(ui, &GameplayUI::HandleOnRoomEvent),
        [ui](Event e, Room* room) { ui->HandleOnRoomEvent(e, room); }, Life());
    TheEventManager::OnRoomEvent.Subscribe(
        engine::HandlerKey::Of(cameras, &CameraManager::HandleOnRoomEvent),
        [cameras](Event e, Room* room) { cameras->HandleOnRoomEvent(e, room); }, Life());
    TheEventManager::OnPasswordEvent.Subscribe(
        engine::HandlerKey::Of(ui, &GameplayUI::HandleOnPasswordEvent),
        [ui](TheEventManager::PASSWORD_EVENTS e, Password* password) {
            ui->HandleOnPasswordEvent(e, password);
        },
        Life());
    thisInputEffect.Start();
    TheEventManager::OnRoomEvent.Subscribe(this, &MainCode_Gameplay::HandleOnRoomEvent);
}

void MainCode_Gameplay::OnStart() {
    if (!IsAcceptedInstance()) return;
    engine::Time::SetTargetFrameRate(60);
    // Until Init has run, the buttons have no handlers and the bar is not filled. Room events are
    // already handled in that time, because OnCreate subscribed to them.
    Schedule("Init", 0.5f, [this] { Init(); });
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnSceneStarted);
}

void MainCode_Gameplay::Init() {
    // Start sets the layout from the current room, which covers a room that was loaded before this
    // point.
    thisGameplayUI.Start(Life());
    thisCollectionItemUI.Start(Life());
    thisCollectionItemUI.UpdateUI();
    thisNoteText.Start();
}

void MainCode_Gameplay::OnUpdate() {
    if (!IsAcceptedInstance()) return;
    if (engine::Input::GetPointerUp()) {
        if (engine::Camera* camera = thisCameraManager.GetCurrentActiveCamera()) {
            const engine::Vec2 world =
                camera->ScreenToWorldPoint(engine::Input::PointerPosition()).XY();
            // Scaling with the camera keeps the effect the same size on screen: an orthographic
            // size of 5 gives scale 1, and a close-up at 2.5 gives 0.5. Without an active camera
            // the tap shows no effect.
            thisInputEffect.SetEffect(world, camera->orthographicSize / 5.f);
        }
    }
    thisCountTime.Update(engine::Time::DeltaTime());
    thisCollectionItemUI.Update();
    thisNoteText.Update(engine::Time::DeltaTime());
    // The hint manager's flag is polled each frame, and the marker is touched only when its state
    // differs. Without a hint manager the marker is hidden.
    if (engine::Object* marker = thisGameplayUI.objReadyHintToShow.Get()) {
        TheHintManager* hints = TheHintManager::GetInstance();
        const bool ready = hints && hints->isReadyHintToShow;
        if (marker->ActiveSelf() != ready) marker->SetActive(ready);
    }
}

void MainCode_Gameplay::HandleOnRoomEvent(TheEventManager::ROOM_EVENT _event, Room* _room) {
    if (_event != TheEventManager::ROOM_EVENT::RoomLoaded) return;
    // A null room counts as a normal one, as IsPuzzleRoom returns false for it.
    thisGameplayUI.eKIND_OF_UI(IsPuzzleRoom(_room) ? KIND_OF_UI::puzzle_room
                                                   : KIND_OF_UI::normal_room);
}

// Reflection sees only the names listed here. Run-time state such as iPage, thisCurrentPassword
// and fShownLeft is left out, and CameraManager and CountTime list no fields at all; a new
// authored field has to be added to its class's list.
KEYHOLE_ENUM(MainCode_Gameplay::GameplayUI::KIND_OF_UI, normal_room, item_zoom, puzzle_room,
             show_mainbook)
KEYHOLE_REFLECT(MainCode_Gameplay::GameplayUI, void, FIELD(buSetting), FIELD(buHint),
                FIELD(buExitFromItemCamera), FIELD(buExitFromRoomPuzzle), FIELD(buSkipPuzzle),
                FIELD(buResetPuzzle), FIELD(objReadyHintToShow), FIELD(LIST_UI_NORMAL_ROOM),
                FIELD(LIST_UI_PUZZLE_ROOM), FIELD(LIST_UI_ZOOM_ITEM))
KEYHOLE_REFLECT(MainCode_Gameplay::CollectionItemUI, void, FIELD(thisMainBookData),
                FIELD(objTrackButtonSample), FIELD(tranTrackButtonParent),
                FIELD(LIST_COLLECTION_ITEM_BUTTON), FIELD(iSlotsOnPage), FIELD(buPreviousPage),
                FIELD(buNextPage))
KEYHOLE_REFLECT(MainCode_Gameplay::NoteText, void, FIELD(objBoard), FIELD(txtContent),
                FIELD(fShowSeconds))
KEYHOLE_REFLECT(MainCode_Gameplay::InputEffect, void, FIELD(objEffect), FIELD(tranParent),
                FIELD(iTotal))
KEYHOLE_REFLECT(MainCode_Gameplay::CameraManager, void)
KEYHOLE_REFLECT(MainCode_Gameplay::CountTime, void)
KEYHOLE_REFLECT(MainCode_Gameplay, engine::Component, FIELD(isDontDestroyMe), FIELD(auStarting),
                FIELD(thisGameplayUI), FIELD(thisCollectionItemUI), FIELD(thisNoteText),
                FIELD(thisInputEffect))

// The inventory bar shows items; it gives and takes none.
static const bool kMainCodeGameplayProgress = ProgressModel::DeclarePassive<MainCode_Gameplay>();
