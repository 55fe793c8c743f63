/*
 * Steers where the two speakers of a looping conversation look while the base sequence runs the
 * talk. Both are released from the mech's eye when the talk closes outside an interrupt, and
 * turned to face one another when it resumes.
 */
#include "game/chapters/redlight/quests/base_looping_zozivo_alley.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {

VP_DESCRIBE(BaseLoopingZozivoAlley, BaseLoopingSequence) { VP_FIELDS(dustyNpc, okVodazoNpc); }

namespace {

// Gives null when the NPC or its locomotion is missing, so callers test the result before using
// it.
Ref<NpcAttentionController> LookOf(const Ref<VPNpc>& npc) {
  return npc && npc->locomotion ? npc->locomotion->GetLookAt() : nullptr;
}

}  // namespace

void BaseLoopingZozivoAlley::CloseByInterrupt() {
  if (!IsInterrupt()) {
    for (const Ref<VPNpc>& npc : {dustyNpc, okVodazoNpc}) {
      if (const Ref<NpcAttentionController> look = LookOf(npc)) look->SetLookAtMechEye(false);
    }
  }
  BaseLoopingSequence::CloseByInterrupt();
}

void BaseLoopingZozivoAlley::ShouldPauseConversation() { PauseThisLoopingSequence(); }

void BaseLoopingZozivoAlley::ContinueLoopingAfterPausedBark() {
  // Both positions are read once, before either head turns, so the gaze targets are fixed points
  // that do not follow later movement.
  const Vec3 davodAt = dustyNpc->GetTransform()->GetPosition();
  const Vec3 okVodazoAt = okVodazoNpc->GetTransform()->GetPosition();
  if (const Ref<NpcAttentionController> look = LookOf(dustyNpc)) look->SetTarget(okVodazoAt);
  if (const Ref<NpcAttentionController> look = LookOf(okVodazoNpc)) look->SetTarget(davodAt);
  _continueLooping = true;
  // Without a paused conversation inside a paused sequence, just the flag above is set.
  if (playbackState == PlaybackState::Paused && mainConversationInstance &&
      mainConversationInstance->playbackState ==
          VPConversationBeatInstance::PlaybackState::Paused) {
    StartUnpauseSequence();
  }
}

}  // namespace vp
