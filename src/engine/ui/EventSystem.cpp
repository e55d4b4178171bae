/*
 * Turns touches, mouse buttons and scripted calls into handler events, and navigation keys into
 * moves, submits and cancels for the selected object. Each pointer has a persistent record that
 * goes through the same steps: MovePointer hit-tests and updates hovering, DragPointer and
 * PressPointer or ReleasePointer use that hit, and LeavePointer sends the last exits. Process runs
 * either touches or the mouse in a frame, then navigation. Handlers may destroy objects, change
 * the selection or disable the system, so references are read again after calls and records are
 * often moved out of their maps first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace eng {

namespace ExecuteEvents::detail {
void ReportHandlerException(const GameObject* target, const char* what) {
    Debug::LogError("UI event handler on '" + (target ? target->name() : std::string("?")) + "' threw: " + what);
}
}  // namespace ExecuteEvents::detail

namespace {

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::GetEventHandler;

constexpr float kDoubleClickSeconds = 0.3f;
constexpr float kMoveThreshold = 0.5f;

// Enabled systems in the order they were enabled; the last one is current.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

GameObject* Parent(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Finds the nearest object at or above both, which may be a or b itself, or null when they share
// no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = Parent(x)) {
        for (GameObject* y = b; y; y = Parent(y)) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

MoveDirection DirectionOf(Vector2 v) {
    // A tie counts as vertical: (0.7, 0.7) gives Up.
    if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& s = Systems();
    return s.empty() ? nullptr : s.back();
}

void EventSystem::OnEnable() {
    auto& s = Systems();
    // Erasing first prevents a duplicate entry and makes the system enabled last the current one.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
    UIModule::Get().EnsureRegistered();
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // A handler called from Process can land here while that loop still holds references into the
    // pointer maps, so emptying them waits until Process ends.
    if (processing_) {
        releaseAfterProcess_ = true;
        return;
    }
    ReleaseAll(touches_);
    ReleaseAll(mouse_);
    ReleaseAll(scripted_);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A handler for select or deselect that changes the selection again would nest the two
    // notifications, so the inner request is dropped.
    if (selecting_) {
        Debug::LogError("EventSystem: a selection was asked for while another selection change was running");
        return;
    }
    if (go == selected_.get()) return;
    // A direction already held when the selection was set from outside (a
    // panel opening under a held steering key, a click) waits for a fresh
    // press before it moves the new selection.
    if (!navigating_) holdMoves_ = true;
    selecting_ = true;
    BaseEventData data;
    // The old object hears of its deselection while it is still the selected one; the new one is
    // stored before it is told.
    if (GameObject* old = selected_.get()) Execute(old, data, &IDeselectHandler::OnDeselect);
    selected_ = go;
    if (go) Execute(go, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

// --- hit testing -----------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    std::vector<RaycastResult> hits;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return hits;
    const auto canvases = Canvas::RootCanvasesInRenderOrder();
    // Canvases and their graphics are both walked from last drawn to first, so the front of the
    // result is the hit that lies on top.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto graphics = (*c)->GraphicsInDrawOrder();
        // Decrementing inside the test lets the unsigned index stop at 0 without wrapping: three
        // graphics are visited as 2, 1, 0.
        for (size_t i = graphics.size(); i-- > 0;) {
            Graphic* g = graphics[i];
            GameObject* go = g->gameObject();
            if (!g->raycastTarget() || !CanvasGroup::AllowsRaycasts(go)) continue;
            if (!g->rectTransform()->ContainsScreenPoint(p) || !RectMask2D::PassesMasks(go, p)) continue;
            if (!g->IsRaycastLocationValid(p)) continue;
            RaycastResult r;
            r.gameObject = go;
            r.graphic = g;
            r.screenPosition = p;
            r.sortingOrder = (*c)->sortingOrder();
            // The index in this canvas's draw order; a higher one lies nearer the front, but only
            // within the same canvas.
            r.depth = static_cast<int>(i);
            hits.push_back(r);
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto* map : {&touches_, &mouse_, &scripted_}) {
        auto it = map->find(pointerId);
        if (it != map->end() && it->second.data.pointerCurrentRaycast.isValid()) return true;
    }
    return false;
}

// --- one pointer -----------------------------------------------------------

void EventSystem::MovePointer(Pointer& p, Vector2 position, bool hover) {
    PointerEventData& d = p.data;
    // The first placement has no earlier position to compare with, so it reports no movement
    // instead of a jump.
    d.delta = p.placed ? position - d.position : Vector2::zero();
    d.position = position;
    p.placed = true;
    auto hits = RaycastAll(position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (hover) EnterExit(d, d.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
    // With nothing on one side there is no common ancestor to stop at, so everything still hovered
    // gets an exit. The list is moved out first, so that handlers cannot disturb the loop.
    if (!newEnter || !d.pointerEnter) {
        auto hovered = std::move(d.hovered);
        d.hovered.clear();
        for (auto& h : hovered) {
            if (GameObject* g = h.get()) Execute(g, d, &IPointerExitHandler::OnPointerExit);
        }
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* old = d.pointerEnter.get();
    if (old == newEnter) return;
    // Ancestors shared by both objects hear nothing. Moving from one button to its sibling in a
    // panel sends an exit to the first and an enter to the second, while the panel stays entered.
    GameObject* common = CommonRoot(old, newEnter);
    for (GameObject* t = old; t && t != common; t = Parent(t)) {
        Execute(t, d, &IPointerExitHandler::OnPointerExit);
        d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(),
                                       [t](const Ref<GameObject>& r) { return !r || r.get() == t; }),
                        d.hovered.end());
    }
    d.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != common; t = Parent(t)) {
        Execute(t, d, &IPointerEnterHandler::OnPointerEnter);
        // Filled from the innermost object outwards, which is also the order of exits when the
        // pointer leaves altogether.
        d.hovered.emplace_back(t);
    }
}

void EventSystem::DragPointer(Pointer& p) {
    PointerEventData& d = p.data;
    if (!p.held || !d.IsPointerMoving() || !d.pointerDrag) return;
    if (!d.dragging) {
        // Compared as squares, which saves a root. With a threshold of 10, a move of (6, 8) from
        // the press gives 100, which is not below 100, so the drag begins.
        const float t = static_cast<float>(dragThreshold_);
        if (d.useDragThreshold && (d.pressPosition - d.position).sqrMagnitude() < t * t) return;
        Execute(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    GameObject* press = d.pointerPress.get();
    if (press && press != d.pointerDrag.get()) {
        // The drag belongs to something else (a list scrolling under a
        // button): the press is over and will not click.
        Execute(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, since the handlers called above may have destroyed the dragged object.
    if (GameObject* drag = d.pointerDrag.get()) Execute(drag, d, &IDragHandler::OnDrag);
}

void EventSystem::PressPointer(Pointer& p) {
    PointerEventData& d = p.data;
    // Expects MovePointer to have run just before, as the press position and the object under the
    // pointer come from there.
    d.eligibleForClick = true;
    d.delta = Vector2::zero();
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    p.held = true;
    keyFocus_ = false;

    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    // Clears the old selection before the press is delivered, so that a handler for the press can
    // select its own object and keep it.
    DeselectIfSelectionChanged(over);
    over = d.pointerCurrentRaycast.gameObject.get();
    GameObject* pressed = ExecuteHierarchy(over, d, &IPointerDownHandler::OnPointerDown);
    over = d.pointerCurrentRaycast.gameObject.get();  // a handler may have destroyed it
    // When nothing takes the press itself, the nearest click handler is recorded instead; without
    // it the release would find no pressed object to click.
    if (!pressed || pressed->isDestroyed()) pressed = GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime();
    // The gap is measured from press to press on the same object: presses at 1.0, 1.2 and 1.6
    // seconds count 1, 2 and 1, since the last gap of 0.4 is over the limit.
    if (pressed && pressed == d.lastPress.get() && now - d.clickTime < kDoubleClickSeconds) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.lastPress = pressed;
    // The drag target is fixed at the press; it does not change when the pointer later moves over
    // other objects.
    d.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.get())
        Execute(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ReleasePointer(Pointer& p, bool canceled) {
    // A pointer that is not held has nothing to release, which lets callers release before a new
    // press without checking. The flag drops before any handler runs, so a release cannot repeat
    // itself.
    if (!p.held) return;
    p.held = false;
    PointerEventData& d = p.data;
    if (GameObject* press = d.pointerPress.get()) Execute(press, d, &IPointerUpHandler::OnPointerUp);

    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    GameObject* press = d.pointerPress.get();
    // A click needs the object pressed to be the click handler now under the pointer. A release
    // ends in a click or a drop, not both, and a cancelled one in neither.
    if (!canceled && press && press == clickHandler && d.eligibleForClick) {
        Execute(press, d, &IPointerClickHandler::OnPointerClick);
    } else if (!canceled && d.pointerDrag && d.dragging) {
        ExecuteHierarchy(d.pointerCurrentRaycast.gameObject.get(), d, &IDropHandler::OnDrop);
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // The end of the drag comes after any drop, with the dragging flag still set while its handler
    // runs.
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging) Execute(drag, d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::LeavePointer(Pointer& p) { EnterExit(p.data, nullptr); }

void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    // Compares with the nearest object that can take the selection, so pressing a label inside the
    // selected button keeps it selected, while pressing empty space clears the selection.
    if (GetEventHandler<ISelectHandler>(pressed) != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ReleaseAll(std::map<int, Pointer>& pointers) {
    // The records move to a local map, so handlers that reach this system during the loop find the
    // member already empty. Every release here is a cancel and produces no click.
    auto taken = std::move(pointers);
    pointers.clear();
    for (auto& [id, p] : taken) {
        ReleasePointer(p, true);
        LeavePointer(p);
    }
}

// --- devices ---------------------------------------------------------------

void EventSystem::ProcessTouches() {
    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
        // An earlier finger's handler may have disabled the system, in which case the remaining
        // touches are left alone.
        if (!isActiveAndEnabled()) return;
        seen.push_back(t.fingerId);
        Pointer& p = touches_[t.fingerId];
        p.data.pointerId = t.fingerId;
        p.data.button = PointerEventData::InputButton::Left;
        switch (t.phase) {
            case TouchPhase::Began:
                MovePointer(p, t.position, true);
                // Cancels a press left over from the same finger id, so that each press is closed
                // before the next one starts.
                ReleasePointer(p, true);
                PressPointer(p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger that landed before this system saw it is tracked
                // (enter/exit) but presses nothing.
                MovePointer(p, t.position, true);
                DragPointer(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                MovePointer(p, t.position, true);
                // The last stretch of movement still counts as a drag before the release ends it.
                DragPointer(p);
                ReleasePointer(p, t.phase == TouchPhase::Canceled);
                LeavePointer(p);
                // Erased last, because p refers into this map.
                touches_.erase(t.fingerId);
                break;
            }
        }
    }
    // Fingers that disappeared without an end are cancelled.
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
            ++it;
            continue;
        }
        // Taken out of the map, and the iterator advanced, before any handler can run.
        Pointer p = std::move(it->second);
        it = touches_.erase(it);
        ReleasePointer(p, true);
        LeavePointer(p);
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 pos = Input::mousePosition();
    for (int b = 0; b < Input::kMouseButtonCount && isActiveAndEnabled(); ++b) {
        // Buttons 0, 1 and 2 become pointers -1, -2 and -3, each with its own press and drag.
        Pointer& p = mouse_[-1 - b];
        p.data.pointerId = -1 - b;
        p.data.button = static_cast<PointerEventData::InputButton>(b);
        // Only the first button's pointer hovers; otherwise one mouse movement would send enter
        // and exit once per button.
        MovePointer(p, pos, b == 0);
        const bool down = Input::GetMouseButtonDown(b);
        const bool up = Input::GetMouseButtonUp(b);
        const bool heldNow = Input::GetMouseButton(b);
        DragPointer(p);
        // Checking the held state as well closes a press whose release was never reported.
        if (p.held && (up || !heldNow)) ReleasePointer(p, false);
        if (down) {
            // A new press while the record is still held first completes the old one as an
            // ordinary release, which may click.
            ReleasePointer(p, false);
            PressPointer(p);
            if (!heldNow) ReleasePointer(p, false);  // pressed and released within the frame
        }
    }
    const Vector2 scroll = Input::mouseScrollDelta();
    if (!(scroll == Vector2::zero()) && isActiveAndEnabled()) {
        // Scrolling uses the first button's pointer, whose raycast was updated in the loop above.
        // The delta is cleared afterwards so that later events do not carry it.
        PointerEventData& d = mouse_[-1].data;
        d.scrollDelta = scroll;
        ExecuteHierarchy(d.pointerCurrentRaycast.gameObject.get(), d, &IScrollHandler::OnScroll);
        d.scrollDelta = Vector2::zero();
    }
}

bool EventSystem::KeysUsedThisFrame() {
    if (Input::GetAxisRawDown("Horizontal") != 0.0f || Input::GetAxisRawDown("Vertical") != 0.0f) return true;
    if (Input::GetButtonDown("Submit") || Input::GetButtonDown("Cancel")) return true;
    // anyKeyDown also counts mouse buttons; a key only when no button went down.
    if (!Input::anyKeyDown()) return false;
    for (int b = 0; b < Input::kMouseButtonCount; ++b) {
        if (Input::GetMouseButtonDown(b)) return false;
    }
    return true;
}

void EventSystem::ProcessNavigation() {
    if (KeysUsedThisFrame()) keyFocus_ = true;
    if (!sendNavigation_) return;
    if (GameObject* sel = selected_.get()) {
        BaseEventData update;
        Execute(sel, update, &IUpdateSelectedHandler::OnUpdateSelected);
        if (update.used) return;
    }
    const Vector2 pressed{Input::GetAxisRawDown("Horizontal"), Input::GetAxisRawDown("Vertical")};
    Vector2 raw{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    auto idle = [](Vector2 v) { return std::fabs(v.x) < kMoveThreshold && std::fabs(v.y) < kMoveThreshold; };
    // Without this a tap shorter than a frame would read as idle and move nothing.
    if (idle(raw)) raw = pressed;  // tapped and released within the frame
    const bool fresh = !idle(pressed);
    // Letting go or pressing afresh ends the hold set by an outside selection change.
    if (idle(raw) || fresh) holdMoves_ = false;
    if (idle(raw)) {
        moveCount_ = 0;
        lastMoveVector_ = Vector2::zero();
    } else if (!holdMoves_) {
        const float now = Time::unscaledTime();
        // A fresh press always moves; holding repeats after the delay.
        const bool sameWay = !fresh && moveCount_ > 0 && DirectionOf(raw) == DirectionOf(lastMoveVector_);
        // With a delay of 0.5 and 10 actions per second, a held direction moves at 0, 0.5, 0.6 and
        // 0.7 seconds. Turning to another direction resets the count and moves at once.
        if (!sameWay || now >= nextMoveTime_) {
            if (!sameWay) moveCount_ = 0;
            // Tells SetSelectedGameObject that the change comes from navigation, so a held key
            // goes on repeating through the new selection.
            navigating_ = true;
            if (GameObject* sel = selected_.get()) {
                AxisEventData move;
                move.moveVector = raw;
                move.moveDir = DirectionOf(raw);
                Execute(sel, move, &IMoveHandler::OnMove);
            } else if (GameObject* first = firstSelected_.get(); first && first->activeInHierarchy()) {
                // A hidden panel's button is never picked.
                SetSelectedGameObject(first);
            }
            navigating_ = false;
            nextMoveTime_ = now + (moveCount_ == 0 ? repeatDelay_ : 1.0f / std::max(0.001f, actionsPerSecond_));
            ++moveCount_;
            lastMoveVector_ = raw;
        }
    }
    // The selection is read again, so a Submit in the same frame as a move goes to the newly
    // selected object.
    if (GameObject* sel = selected_.get(); sel && Input::GetButtonDown("Submit")) {
        BaseEventData submit;
        Execute(sel, submit, &ISubmitHandler::OnSubmit);
    }
    if (GameObject* sel = selected_.get(); sel && Input::GetButtonDown("Cancel")) {
        BaseEventData cancel;
        Execute(sel, cancel, &ICancelHandler::OnCancel);
    }
}

void EventSystem::Process() {
    processing_ = true;
    // Records left in the map keep touch mode on after the last finger is gone, so that
    // ProcessTouches can cancel those that vanished without an end.
    const bool touchMode = Input::touchCount() > 0 || !touches_.empty();
    if (touchMode) {
        // Mouse presses are cancelled before touches take over, so the two never hold objects
        // together.
        if (!mouse_.empty()) ReleaseAll(mouse_);
        ProcessTouches();
    } else if (Input::mousePresent() && !Input::simulateTouchWithMouse()) {
        ProcessMouse();
    } else if (!mouse_.empty()) {
        ReleaseAll(mouse_);
    }
    if (isActiveAndEnabled()) ProcessNavigation();
    processing_ = false;
    // Carries out the release that OnDisable put off, now that no loop is using the maps.
    if (releaseAfterProcess_) {
        releaseAfterProcess_ = false;
        ReleaseAll(touches_);
        ReleaseAll(mouse_);
        ReleaseAll(scripted_);
    }
}

// --- scripted pointers ---------------------------------------------------------

void EventSystem::SimulatePointerDown(int pointerId, Vector2 position) {
    // A scripted call may come between frames, so the rectangles are brought up to date before the
    // hit test.
    Canvas::ForceUpdateCanvases();
    Pointer& p = scripted_[pointerId];
    p.data.pointerId = pointerId;
    p.data.button = PointerEventData::InputButton::Left;
    MovePointer(p, position, true);
    ReleasePointer(p, true);
    PressPointer(p);
}

void EventSystem::SimulatePointerMove(int pointerId, Vector2 position) {
    Canvas::ForceUpdateCanvases();
    Pointer& p = scripted_[pointerId];
    p.data.pointerId = pointerId;
    MovePointer(p, position, true);
    DragPointer(p);
}

void EventSystem::SimulatePointerUp(int pointerId, Vector2 position, bool canceled) {
    auto it = scripted_.find(pointerId);
    // An id with no earlier down or move has no record, and nothing is sent.
    if (it == scripted_.end()) return;
    Canvas::ForceUpdateCanvases();
    // The record leaves the map before its final events, so a handler can start a new scripted
    // pointer with the same id.
    Pointer p = std::move(it->second);
    scripted_.erase(it);
    MovePointer(p, position, true);
    DragPointer(p);
    ReleasePointer(p, canceled);
    LeavePointer(p);
}

}  // namespace eng
