/*
 * Stateless helpers that act on whatever body, object and emotion manager the caller passes in.
 */
#include "game/characters/razoze/razoze_companion.h"

#include "engine/scene/prelude.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"

namespace vp::RazozeCompanion {

void PickUpObject(VPNpc& body, VPObject& object) {
  // Let go before the grab, so that the former holder no longer has it when her hand takes it.
  object.DropMe();
  body.hands.at(0)->Grab(object, /*playSound=*/true);
}

void DropObject(VPNpc& body) { body.hands.at(0)->Drop(/*playSound=*/true); }

void PlayEmote(RazozeEmotionManager& emotions, NpcEmotion emotion, float seconds, bool fleeting) {
  // `seconds` matters only here; a base emotion has no end time and ignores it.
  if (fleeting) {
    emotions.SetFleetingEmotion(emotion, seconds);
  } else {
    emotions.SetBaseEmotion(emotion);
  }
}

}  // namespace vp::RazozeCompanion
