// What a pointer (the mouse, one finger, or a scripted pointer) carries into
// the UI's event handlers.
//
// pointerId: a touch's fingerId; -1, -2, -3 for the left, right and middle
// mouse buttons (a mouse acting as a finger is -1 too). Positions are screen
// pixels, origin bottom-left (see Input.h).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {

class Graphic;

// The base of every UI event: a handler marks it used to stop the event
// system from acting on it further (see IUpdateSelectedHandler).
struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // draw order within its canvas (higher is on top)
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData : BaseEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;          // movement since the pointer's last update
    Vector2 pressPosition;  // where the current press began
    Vector2 scrollDelta;
    float clickTime = 0.0f;  // unscaled time of the last press
    int clickCount = 0;      // presses in quick succession on the same object
    bool eligibleForClick = false;
    bool dragging = false;
    // A potential-drag handler may clear this so dragging starts at once.
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // the object under the pointer
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;      // the object being dragged
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // the entered objects, child first

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

}  // namespace eng
