/*
 * Runs a larva's reaction to the puppet's song as nodes of its behavior tree. Two conditions gate
 * that branch, one task holds the larva spellbound while it sings along, and another asks for a
 * glob as its next target. The charming task only reads the charm timer that the brain keeps: a
 * full timer ends it in success, an empty one in failure. The charm itself is handed to a routine
 * outside the task, because it has to happen after the tree's update.
 */
#include "game/enemies/larvae/charm/larva_charming_tasks.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(BtlCon_IsBeingCharmed, BTLarvaeConditional) {}
VP_DESCRIBE(BtlCon_IsPuppetEquipped, BTLarvaeConditional) {}
VP_DESCRIBE(BtlTask_CharmingState, BTLarvaeAction) {}
VP_DESCRIBE(BtlTask_RequestNewCharmTarget, BTLarvaeAction) {}

namespace {

using Status = BehaviorTreeStatus;

Status ToStatus(bool success) { return VPBTreeUtility::BoolToSuccessStatus(success); }

// Seconds by which a larva's sing-along may run ahead of or behind the puppet.
constexpr float kSingAlongOffset = 0.5f;
constexpr MinMaxRange kSingJawMultiplierRange{0.75f, 1.2f};
constexpr float kClosedJawSinging = 0.2f;
// Above it, a larva that got no sound still mouths along.
constexpr float kSilentJawSingChance = 0.3f;

Ref<PuppetTool> MechPuppet() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->puppetTool : nullptr;
}

}  // namespace

BehaviorTreeStatus BtlCon_IsBeingCharmed::OnUpdate() {
  return ToStatus(brain->GetCharmedTimer() > brain->noticeSingingDuration);
}

BehaviorTreeStatus BtlCon_IsPuppetEquipped::OnUpdate() {
  const Ref<PuppetTool> puppet = MechPuppet();
  return ToStatus(puppet && puppet->isEquipped && !puppet->isSwapping);
}

void BtlTask_CharmingState::OnAwake() {
  BTLarvaeAction::OnAwake();
  puppet = MechPuppet();
}

void BtlTask_CharmingState::OnStart() {
  BTLarvaeAction::OnStart();
  // Looked up again because there may have been no mech, or no puppet on it, when the task awoke.
  if (!puppet) puppet = MechPuppet();
  watchPuppetTask = nullptr;
  // The same task object runs many times. Left over from an earlier success, this flag would make
  // OnEnd keep the charmed look after a failed run.
  didCharmSuccessfully = false;
  RayHit ground;
  if (larvae->CheckGrounded(ground)) TryWatchPuppet();
  larvae->ApplyCharmedState(true, /*eyesOnly=*/true);
  singAlongEmitter = lManager->TryPlayLoopSfx(lManager->sfx_SingAlongWithPuppet, singEmitterHandle,
                                              larvae->GetHeadTrans());
  if (singAlongEmitter) {
    // Without a song playing, the sing-along starts from its beginning.
    const Ref<VPAudio::VPAudioEmitter> song = GetPuppetSingEmitter();
    const float songTime = song ? song->GetPlaybackTime() : 0.0f;
    const float offset = song ? Random::Range(-kSingAlongOffset, kSingAlongOffset) : 0.0f;
    // The clamp matters early in a song: at 0.3 s with an offset of -0.5 s the sum is -0.2, so the
    // larva starts at 0.
    singAlongEmitter->SetPlaybackTime(std::max(0.0f, songTime + offset));
  } else {
    larvae->SetAnimation(LarvaeBody::AnimState::Idle);
  }
  singJawMultiplier = kSingJawMultiplierRange.RandomInRange();
  shouldJawSing = singAlongEmitter || Random::Value() > kSilentJawSingChance;
}

void BtlTask_CharmingState::TryWatchPuppet() {
  if (!puppet) return;
  // A null task means that the larva is not watching yet, and OnUpdate goes on trying for as long
  // as it stays null.
  watchPuppetTask = RegisterTask(larvae->StandAtAttention(puppet->GetInnerMouthLocator()));
}

Ref<VPAudio::VPAudioEmitter> BtlTask_CharmingState::GetPuppetSingEmitter() const {
  return puppet ? puppet->GetSingEmitter() : nullptr;
}

BehaviorTreeStatus BtlTask_CharmingState::OnUpdate() {
  if (brain->GetCharmedTimer() >= brain->fullyCharmedDuration) {
    didCharmSuccessfully = true;
    // The task is over once it returns Success, so the global container runs the routine, which is
    // static and is given the brain instead of using the task.
    GlobalCoroutineContainer::AddThread(C_Charm(brain), brain);
    return Status::Success;
  }
  if (brain->GetCharmedTimer() <= 0.0f) return Status::Failure;
  // Spreads the ground queries over the frames: with a frequency of 12, larva number 30 asks on
  // frames 6, 18, 30 and so on.
  if (!watchPuppetTask && Time::FrameCount() % k_groundingQueryFrequency ==
                              larvae->GetInstanceNumber() % k_groundingQueryFrequency) {
    RayHit ground;
    if (larvae->CheckGrounded(ground)) TryWatchPuppet();
  }
  SyncSingAlongPause();
  if (shouldJawSing) {
    const float loudness = puppet ? puppet->GetSingEmitterLoudnessLerp() : 0.0f;
    // With a multiplier of 1.2, half loudness opens the mouth to 0.7. Silence, or no puppet,
    // leaves it at 0.2.
    larvae->SetManualMouthOpenness(Math::Lerp(kClosedJawSinging, singJawMultiplier, loudness));
  }
  return Status::Running;
}

void BtlTask_CharmingState::SyncSingAlongPause() {
  if (!singAlongEmitter) return;
  // No song at all counts as a paused one.
  const Ref<VPAudio::VPAudioEmitter> song = GetPuppetSingEmitter();
  const bool songPaused = !song || song->IsPaused();
  if (singAlongEmitter->IsPaused() == songPaused) return;
  if (songPaused) {
    singAlongEmitter->Pause();
  } else {
    singAlongEmitter->Resume();
  }
}

void BtlTask_CharmingState::OnEnd() {
  lManager->StopLoopSfx(lManager->sfx_SingAlongWithPuppet, singEmitterHandle);
  singAlongEmitter = nullptr;
  larvae->EndManualMouthControl();
  larvae->SetAnimation(LarvaeBody::AnimState::Idle);
  // After a success the charmed look stays on for C_Charm to follow up. Any other end takes it
  // back.
  if (!didCharmSuccessfully) larvae->ApplyCharmedState(false, /*eyesOnly=*/true);
  watchPuppetTask = nullptr;
  BTLarvaeAction::OnEnd();
}

Routine BtlTask_CharmingState::C_Charm(Ref<EnemyLarvaeBrain> larva) {
  // The tree switches to the charmed one once its update is over, and only then has the variable
  // that the charmed larvae manager writes the larva's glob into.
  co_yield Wait::EndOfFrame();
  // Checked after the wait, since the larva can be destroyed or defeated in the rest of the frame.
  if (larva && !larva->IsDefeated()) larva->Charm();
}

BehaviorTreeStatus BtlTask_RequestNewCharmTarget::OnUpdate() {
  return ToStatus(lManager->GetCharmManager().DecideNewLarvaeTarget(brain));
}

}  // namespace vp
