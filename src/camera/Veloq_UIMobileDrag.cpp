/*
 * Hands pointer drags to the showroom camera: one assigned before Awake is kept, otherwise the
 * scene is searched, and without any camera drags are ignored.
 */
#include "camera/Veloq_UIMobileDrag.h"

#include "camera/Veloq_ShowroomCamera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

void Veloq_UIMobileDrag::Awake() {
    if (!showroomCamera) showroomCamera = eng::FindObjectOfType<Veloq_ShowroomCamera>(true);
}

void Veloq_UIMobileDrag::OnDrag(eng::PointerEventData& pointerData) {
    if (Veloq_ShowroomCamera* camera = showroomCamera.get()) camera->OnDrag(pointerData);
}

void Veloq_UIMobileDrag::OnEndDrag(eng::PointerEventData&) {}
