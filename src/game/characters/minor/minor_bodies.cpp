/*
 * Gives several minor characters their small behaviours: where they look, where they stand and how
 * their mouths move. The two with moving mouths read the filtered loudness of their speech and
 * blend between a resting and an open pose. They differ in silence: one has its mouth put back to
 * rest, the other is not updated at all.
 */
#include "game/characters/minor/minor_bodies.h"

#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(DovevodVPNPC, VPNpc) {
  VP_FIELDS(transSpace);
  VP_OPERATIONS(LookAtPlayer, LookInToSpace);
}

void DovevodVPNPC::LookAtPlayer() {
  // Without a mech his gaze stays on its last target.
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    locomotion->GetLookAt()->SetTarget(mech->eyeCenter);
  }
}

void DovevodVPNPC::LookInToSpace() { locomotion->GetLookAt()->SetTarget(transSpace); }

VP_DESCRIBE(VPDustyNPC, VPNpc) { VP_FIELDS(mouth, talkTarget, talkbase, loudness); }

void VPDustyNPC::EveryFrame() { Talk(); }

void VPDustyNPC::Talk() {
  // A missing loudness source counts as silence, so the mouth rests instead of reading from
  // nothing. The position is written in silence too, which closes the mouth when a line ends.
  const bool speaking = dialogueSource && dialogueSource->IsPlaying() && loudness;
  mouth->SetPosition(speaking ? Lerp(talkbase->GetPosition(), talkTarget->GetPosition(),
                                     loudness->GetFilteredLoudness())
                              : talkbase->GetPosition());
}

VP_DESCRIBE(VPRuzadideveNpc, VPNpc) {
  VP_FIELDS(_hand);
  VP_OPERATIONS(SetActive);
}

void VPRuzadideveNpc::SetInPosition(Ref<Transform> target) {
  SetInPosition(target->GetPosition(), target->GetRotation());
}

void VPRuzadideveNpc::SetInPosition(Vec3 position, Quat rotation) {
  GetTransform()->SetPosition(position);
  GetTransform()->SetRotation(rotation);
}

void VPRuzadideveNpc::SetActive(bool active) { GetSceneObject()->SetActive(active); }

VP_DESCRIBE(VizaruNPC, VPNpc) { VP_FIELDS(loudness, startScale, maxScale, mouth, mouthScalar); }

void VizaruNPC::EveryFrame() {
  if (dialogueSource && dialogueSource->IsPlaying()) Talk();
}

void VizaruNPC::Talk() {
  // One fraction drives both rotation and position, so the jaw turns and shifts together. With the
  // default scalar of 6, a loudness of 0.1 opens it 0.6 of the way.
  const float opening = loudness->GetFilteredLoudness() * mouthScalar;
  mouth->SetRotation(Slerp(startScale->GetRotation(), maxScale->GetRotation(), opening));
  mouth->SetPosition(Lerp(startScale->GetPosition(), maxScale->GetPosition(), opening));
}

VP_DESCRIBE(ZavodEmotionManager, NpcEmotionManager) {}

}  // namespace vp
