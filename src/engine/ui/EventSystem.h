// Turns pointers and keys into UI events, once per frame right after input
// (the UI module runs it in the PollInput slot, after the input module and a
// layout pass), so handlers run before the frame's FixedUpdate and Update.
//
// Pointers: every touch is a pointer (id = fingerId); when no finger is
// down, a real mouse is three pointers (-1 left, -2 right, -3 middle; only
// the left one enters and exits). A mouse acting as a finger (see Input.h)
// comes through as a touch. Per pointer and frame, in this order:
//   1. hit test (Raycast) at its position; enter/exit for the objects newly
//      under it or left (every object up to the common parent);
//   2. while held: drag. The drag begins once the pointer has moved
//      pixelDragThreshold pixels from the press (at once when a potential-
//      drag handler cleared useDragThreshold); a drag that begins on an
//      object other than the pressed one cancels the press (pointer up to
//      the pressed object, no click); OnDrag follows each movement;
//   3. release: pointer up goes to the object that took the press, wherever
//      the pointer is now; a click follows when the release is over that
//      same object (or its children); otherwise a drop goes to the object
//      under a dragging pointer; then the end of the drag;
//   4. press: the selection is cleared if the press lands outside it; down
//      goes to the nearest handler at or above the hit; that object (or
//      the nearest click handler when no one takes the down) becomes the
//      pressed object; a drag handler above the hit gets
//      OnInitializePotentialDrag.
// A press and release in the same frame (a quick tap) are both delivered,
// press first. A finger that ends or is cancelled leaves every object it
// was over; a cancelled touch gives no click and no drop.
//
// Hit testing: root canvases top first, then within a canvas the graphics
// last-drawn first (later in hierarchy order = on top). A graphic counts
// when it is a raycast target (see Graphic.h); the top-most hit wins, even
// when it handles nothing (a panel blocks the buttons beneath it).
//
// Keys: the selected object gets OnUpdateSelected each frame; unless it
// used the event (an input field being edited), arrows/d-pad/stick (the
// "Horizontal" and "Vertical" axes) send OnMove (once on press, repeating
// after repeatDelay at inputActionsPerSecond), "Submit" sends OnSubmit and
// "Cancel" OnCancel. With nothing selected, a move selects
// firstSelectedGameObject if one is set and shown (nothing else is picked,
// so game keys never wander into the HUD's buttons). A direction that was
// already held when the selection was set by other means (code, a click)
// moves nothing until it is released or pressed afresh, so a steering key
// held through the end of a race does not run through a result panel.
//
// Focus: focusVisible() says whether the selection should be shown with a
// focus ring. It is true after a keyboard or gamepad press (keys, d-pad,
// stick, Submit, Cancel) and false after a pointer press, until the other
// kind of input comes; a selection made by clicking, or one set by a panel
// that a click opened, then shows no ring until a key is used. It starts
// true, for a game that opens with the keyboard.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class EventSystem final : public Behaviour {
public:
    // The most recently enabled event system, or nullptr.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends OnDeselect to the old selection and OnSelect to the new one. A
    // call from inside another selection change is refused (logged).
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }
    // Whether the selection should show a focus ring (see above).
    bool focusVisible() const { return keyFocus_ && selected_.get() != nullptr; }
    // Whether keys or a gamepad (true) or a pointer (false) worked the UI
    // last.
    bool keyboardFocus() const { return keyFocus_; }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }

    bool sendNavigationEvents() const { return sendNavigation_; }
    void SetSendNavigationEvents(bool v) { sendNavigation_ = v; }
    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int px) { dragThreshold_ = px < 0 ? 0 : px; }
    float repeatDelay() const { return repeatDelay_; }
    void SetRepeatDelay(float s) { repeatDelay_ = s; }
    float inputActionsPerSecond() const { return actionsPerSecond_; }
    void SetInputActionsPerSecond(float n) { actionsPerSecond_ = n; }

    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI
    // graphic now.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Every raycast-target graphic under the point, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // The object of the top-most hit, or nullptr.
    static GameObject* Raycast(Vector2 screenPosition);

    // Scripted pointers, handled at once (outside the per-frame input pass);
    // they keep their own state, apart from the mouse and the touches.
    void SimulatePointerDown(int pointerId, Vector2 position);
    void SimulatePointerMove(int pointerId, Vector2 position);
    void SimulatePointerUp(int pointerId, Vector2 position, bool canceled = false);

    // One frame of event processing; the UI module calls it.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool held = false;
        bool placed = false;  // has a position yet
    };

    void MovePointer(Pointer& p, Vector2 position, bool hover);
    void DragPointer(Pointer& p);
    void PressPointer(Pointer& p);
    void ReleasePointer(Pointer& p, bool canceled);
    void LeavePointer(Pointer& p);
    void EnterExit(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* pressed);

    void ProcessTouches();
    void ProcessMouse();
    void ProcessNavigation();
    static bool KeysUsedThisFrame();
    void ReleaseAll(std::map<int, Pointer>& pointers);

    std::map<int, Pointer> touches_;
    std::map<int, Pointer> mouse_;
    std::map<int, Pointer> scripted_;
    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    bool selecting_ = false;
    bool processing_ = false;
    bool releaseAfterProcess_ = false;  // disabled while processing
    bool sendNavigation_ = true;
    bool keyFocus_ = true;
    bool navigating_ = false;  // a move is changing the selection
    bool holdMoves_ = false;   // a held direction waits for a fresh press
    int dragThreshold_ = 10;
    float repeatDelay_ = 0.5f;
    float actionsPerSecond_ = 10.0f;
    // Navigation repeat state.
    int moveCount_ = 0;
    float nextMoveTime_ = 0.0f;
    Vector2 lastMoveVector_;
};

}  // namespace eng
