/*
 * Sets the limits in degrees; the twist runs 30 either way.
 */
#include "vehicle/bike/RagdollJoint.h"

RagdollJoint::RagdollJoint() {
    SetEnableProjection(true);
    SetProjectionDistance(kProjectionDistance);
    SetTwistLimits(-30.0f, 30.0f);
    SetSwing1Limit(60.0f);
    SetSwing2Limit(35.0f);
}
