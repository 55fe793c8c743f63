/*
 * Reacts to anger by chance: it plays one of Razoze's lines and then startles the brain. Nothing
 * happens without a brain, a line or Razoze, or while his dialogue is playing, and then no line is
 * used up.
 */
#include "game/npc/emotions/emotion_manager_plaza_npc.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/crowd/generic_npc_brain.h"

namespace vp {

VP_DESCRIBE(EmotionManagerPlazaNPC, NpcEmotionManager) {
  VP_FIELDS(brain, sorryHit, _sayInOrder, _canRepeat, chanceOfTalking);
}

void EmotionManagerPlazaNPC::ApplyEmotionEffects(NpcEmotion e) {
  const float draw = Random::Value();
  if (e != NpcEmotion::Angry || draw >= chanceOfTalking || !brain || sorryHit.empty()) return;
  const Ref<Razoze> razoze = Razoze::instance;
  if (!razoze || razoze->dialogue->IsPlaying()) return;

  curr = ChooseLine();
  const Ref<VPDialogueData> line = sorryHit.at(curr);
  // The line was fetched first, because after the erase this index means another line.
  if (!_canRepeat) sorryHit.erase(sorryHit.begin() + curr);
  razoze->dialogue->PlayDialogueImmediately(line);
  brain->SetImmediateState(GenericNPCState::Startle);
}

int EmotionManagerPlazaNPC::ChooseLine() {
  if (_sayInOrder) return 0;
  const int drawn = Random::Index(sorryHit.size());
  // A repeated draw moves on by one and wraps: with three lines, 2 after 2 becomes 0.
  prev = drawn == prev ? (drawn + 1) % static_cast<int>(sorryHit.size()) : drawn;
  return prev;
}

}  // namespace vp
