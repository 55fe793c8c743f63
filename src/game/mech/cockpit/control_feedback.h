#pragma once

#include "engine/math/color.h"
#include "engine/scene/transform.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class IGrabber;
class VPAudioEvent;
class VPObject;

/// What the cockpit's levers and pulleys have in common.
namespace ControlFeedback {

/// Vibrates the first hand that holds the control, if any does.
void Buzz(const VPObject& control, float strength);
/// Keeps the hand's stick from walking or turning the data body for a moment.
void StampHand(const IGrabber& hand);
/// Makes the player's hands let go, the last to take hold first.
void DropPlayerHands(VPObject& control);
/// Ignores an absent sound.
void PlaySound(Ref<VPAudioEvent> sound, Ref<Transform> at);
/// More for a press than for a release. With `attached` they follow the button.
void PlayButtonSparks(Ref<Object> owner, Ref<Transform> button, bool attached, VPSpaces space,
                      Color color, bool pressed);

}  // namespace ControlFeedback
}  // namespace vp
