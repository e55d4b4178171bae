// The handler interfaces the event system delivers to. A behaviour on a UI
// object implements the ones it cares about:
//
//   class Drivo_UIJoystick : public eng::Behaviour,
//                            public eng::IDragHandler, public eng::IPointerUpHandler {
//       void OnDrag(eng::PointerEventData& e) override;
//       void OnPointerUp(eng::PointerEventData& e) override;
//   };
//
// Only enabled behaviours on active objects receive events. Press, click,
// drag, drop and scroll events go to the nearest object at or above the hit
// object that handles them (so a label on a button does not swallow the
// button's click); enter and exit go to every object entered or left.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace eng {

#define VELOQ_UI_HANDLER(Interface, Method, Data)  \
    class Interface {                               \
    public:                                         \
        virtual ~Interface() = default;             \
        virtual void Method(Data& eventData) = 0;   \
    };

VELOQ_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
VELOQ_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
VELOQ_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
VELOQ_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
VELOQ_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
// Sent when a press lands on a draggable object, before any drag.
VELOQ_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
VELOQ_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
VELOQ_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
VELOQ_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
VELOQ_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
VELOQ_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
VELOQ_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
VELOQ_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
// Sent to the selected object every frame before navigation; using the
// event keeps the keys for it (an input field being edited).
VELOQ_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
VELOQ_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
VELOQ_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
VELOQ_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef VELOQ_UI_HANDLER

}  // namespace eng
