// The invisible full-screen surface behind the menu's controls that turns
// the showroom: every drag on it goes to the scene's Veloq_ShowroomCamera
// (looked up at creation). The end of a drag does nothing. The object needs
// a graphic that takes pointer hits (an image with no colour will do).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

class Veloq_ShowroomCamera;

class Veloq_UIMobileDrag : public eng::Behaviour, public eng::IDragHandler, public eng::IEndDragHandler {
public:
    eng::Ref<Veloq_ShowroomCamera> showroomCamera;

    void OnDrag(eng::PointerEventData& pointerData) override;
    void OnEndDrag(eng::PointerEventData& pointerData) override;

protected:
    void Awake() override;
};
