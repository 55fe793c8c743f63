#pragma once

#include "game/npc/npc_emotion.h"

namespace vp {

class RazozeEmotionManager;
class VPNpc;
class VPObject;

/// What Razoze does alike as the plaza's guide and as the later follower.
namespace RazozeCompanion {

/// Takes `object` from whoever holds it into the first hand of her body.
void PickUpObject(VPNpc& body, VPObject& object);
/// Her first hand lets go of what it holds.
void DropObject(VPNpc& body);
/// A fleeting emotion for `seconds`, or else her base emotion from now on.
void PlayEmote(RazozeEmotionManager& emotions, NpcEmotion emotion, float seconds, bool fleeting);

}  // namespace RazozeCompanion
}  // namespace vp
