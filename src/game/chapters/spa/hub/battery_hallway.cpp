/*
 * Plays the spoken lines for the battery hallway and blows a wall into pieces. The hallway's scene
 * triggers only set flags, and the coroutine in SequenceBody polls them once a frame, so a trigger
 * that fires during an awaited line is picked up afterwards. Starting the sequence looks up the
 * speakers, moves the spa checkpoint and subscribes to the battery's grab event, and
 * CleanUpSequence undoes that subscription. The wall is independent of this: one call swaps the
 * intact wall for the broken one, and a coroutine then releases the pieces one after another. The
 * sequence between the two ends after a single frame.
 */
#include "game/chapters/spa/hub/battery_hallway.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/batteries/battery.h"

namespace vp {

VP_DESCRIBE(BatteryHallwaySequence, VPSequenceBigCoroutine) {
  VP_FIELDS(DG_PRP_HallwayBeginning, DG_PRP_GoBackToCollectBattery, DG_PRP_EnemiesAggro,
            DG_PRP_GoToTumbler, DG_RRO_BatteryAcquired, DG_rro_HostilesDetected, CB_BatteryDetected,
            BC_GrabBattery, Battery, spaSave);
  VP_OPERATIONS(PlayerSeeBattery, EnemiesAggrod, ReachSafeSpot, PlayerGrabsBattery);
  VP_READOUT("hasSeenBattery", self._hasSeenBattery);
  VP_READOUT("enemiesAggro", self._enemiesAggro);
  VP_READOUT("inSafeSpot", self._inSafeSpot);
}

VP_DESCRIBE(VADovSequence, VPSequenceBigCoroutine) {
  VP_OPERATIONS(EnableGooVac, TryStartPlaceholderSequence, ForceStartSequence);
}

VP_DESCRIBE(FunZoneWall, Component) {
  VP_FIELDS(rbs, renderers, staticWall, brokenWall, forceMult, sfx, ambience, vacTarget);
  VP_OPERATIONS(BlowWallOut);
  VP_READOUT("fired", self.fired);
}

namespace {

constexpr float kPieceDrag = 0.25f;
constexpr float kPieceTorque = 10.0f;
constexpr float kPieceGapMin = 0.05f;  // seconds between two pieces
constexpr float kPieceGapMax = 0.2f;
constexpr float kGlitchOn = 1.0f;
constexpr float kGlitchDisplacement = 1.0f;
constexpr float kGlitchValue = 0.5f;

}  // namespace

// --- The battery hallway ---

Ref<VPDialogueSource> BatteryHallwaySequence::DaverudSource() const {
  return Daverud ? Daverud->dialogueSource : nullptr;
}

Ref<VPDialogueSource> BatteryHallwaySequence::RoroSource() const {
  return Roro ? Roro->dialogueSource : nullptr;
}

// Keeps grabListened in step with the subscription, so repeated calls with the same value neither
// add the handler twice nor remove one that was not added. Without a battery nothing is subscribed
// and the flag stays as it was.
void BatteryHallwaySequence::SetGrabListened(bool listened) {
  if (!Battery || listened == grabListened) return;
  if (listened) {
    Battery->onBecomeGrabbed.Add(*this, &BatteryHallwaySequence::PlayerGrabsBattery);
  } else {
    Battery->onBecomeGrabbed.Remove(*this, &BatteryHallwaySequence::PlayerGrabsBattery);
  }
  grabListened = listened;
}

// The speakers are resolved before the base class starts the sequence, because SequenceBody speaks
// through them. Either may end up null, when the hub is absent or the lookup finds nobody, and the
// lines of that speaker are then skipped while the sequence still runs on.
Ref<VPScriptedSequence> BatteryHallwaySequence::ExecuteSequenceStart() {
  const Ref<SpaLevelController> spa = SpaLevelController::i;
  const Ref<VPNpc> hubDaverud = spa ? spa->daverud : nullptr;
  Daverud = hubDaverud ? hubDaverud.As<DaverudNpc>() : nullptr;
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Roro, found);
  Roro = found;
  if (spa) spa->SetNewActiveSequence(SpaLevelController::Sequence::batteryHallway);
  SetGrabListened(true);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void BatteryHallwaySequence::PlayerGrabsBattery() {
  if (BC_GrabBattery) barkInstanceGroup.TryInterrupt(BC_GrabBattery);
}

// Asks the save record rather than the scene object, so a battery stored in an earlier session
// counts too. A missing battery object, component or save table gives false.
bool BatteryHallwaySequence::BatterySavedInside() const {
  if (!Battery || !VPGameData::BATTERYSAVEDATA) return false;
  // The qualified name is needed because the member Battery hides the class of the same name
  // inside this class.
  const Ref<vp::Battery> battery = Battery->GetSceneObject()->FindComponent<vp::Battery>();
  return battery && VPGameData::BATTERYSAVEDATA->BatteryInVacuumOrInstalled(battery->saveId);
}

void BatteryHallwaySequence::StopDaverud() const {
  const Ref<VPDialogueSource> daverud = DaverudSource();
  // When he is silent the function returns here, which leaves anything still waiting in his queue
  // untouched.
  if (!daverud || !daverud->IsPlaying()) return;
  daverud->StopCurrent();
  daverud->StopAndRemoveAllDialogueFromQueue();
}

Routine BatteryHallwaySequence::C_WaitForDaverudStop() const {
  // The source is fetched again on each pass, so the wait also ends if Daverud disappears
  // meanwhile.
  while (DaverudSource() && DaverudSource()->IsStopOrInterruptQueued()) {
    co_yield Wait::NextFrame();
  }
}

// Each pass of the loop handles one thing at most, in a fixed priority: battery inside, battery
// seen, enemies hostile, safe spot reached. If the last two flags are both set during the opening
// line, the enemy line starts first, and the safe spot branch then cuts it off on a later pass if
// it is still playing. The played flags are local, so each reaction happens once per run.
Routine BatteryHallwaySequence::SequenceBody() {
  if (const Ref<VPDialogueSource> daverud = DaverudSource(); daverud && DG_PRP_HallwayBeginning) {
    co_yield daverud->PlayAndAwaitDialogue(DG_PRP_HallwayBeginning);
  }
  bool playedBatteryBeat = false;
  bool playedEnemyLine = false;
  bool playedSafeSpotLine = false;

  while (true) {
    const bool savedInside = BatterySavedInside();
    // An abort is treated like a battery inside so that it reaches the exit below, which is the
    // loop's only way out.
    const bool inside =
        (Battery && Battery->isInside) || savedInside || playbackState == PlaybackState::Aborted;
    if (inside) {
      // The beat about spotting the battery is pointless once the battery is inside, so it is
      // stopped before the closing lines.
      if (batteryDetected && batteryDetected->IsPlaying()) batteryDetected->Stop();
      // The closing lines are only for a battery brought in during this run. An aborted sequence,
      // or a battery that the record already holds, ends here without a word.
      if (playbackState != PlaybackState::Playing || savedInside) co_return;
      if (const Ref<VPDialogueSource> roro = RoroSource(); roro && DG_RRO_BatteryAcquired) {
        co_yield roro->PlayAndAwaitDialogue(DG_RRO_BatteryAcquired);
      }
      StopDaverud();
      co_yield C_WaitForDaverudStop();
      while (!_inSafeSpot) co_yield Wait::NextFrame();
      // Reached only after the safe spot flag is set, so the closing line waits for the player to
      // get clear even when the battery came in much earlier.
      if (const Ref<VPDialogueSource> daverud = DaverudSource(); daverud && DG_PRP_GoToTumbler) {
        co_yield daverud->PlayAndAwaitDialogue(DG_PRP_GoToTumbler);
      }
      co_return;
    }

    if (_hasSeenBattery && !playedBatteryBeat) {
      // Set before playing, so a missing beat is not tried again on each frame and the lower
      // branches get their turn.
      playedBatteryBeat = true;
      if (CB_BatteryDetected) batteryDetected = CB_BatteryDetected->Play(this);
      co_yield Wait::NextFrame();
    } else if (_enemiesAggro && !playedEnemyLine) {
      playedEnemyLine = true;
      if (const Ref<VPDialogueSource> roro = RoroSource(); roro && DG_rro_HostilesDetected) {
        roro->PlayDialogueImmediately(DG_rro_HostilesDetected);
      }
      // Daverud is silenced and the stop awaited before his new line is started, so that the
      // pending stop cannot hit the new line instead.
      StopDaverud();
      co_yield C_WaitForDaverudStop();
      if (const Ref<VPDialogueSource> daverud = DaverudSource(); daverud && DG_PRP_EnemiesAggro) {
        daverud->PlayDialogueImmediately(DG_PRP_EnemiesAggro);
      }
      co_yield Wait::NextFrame();
    } else if (_inSafeSpot && !playedSafeSpotLine) {
      playedSafeSpotLine = true;
      StopDaverud();
      co_yield C_WaitForDaverudStop();
      if (const Ref<VPDialogueSource> daverud = DaverudSource();
          daverud && DG_PRP_GoBackToCollectBattery) {
        daverud->PlayDialogueImmediately(DG_PRP_GoBackToCollectBattery);
      }
      co_yield Wait::NextFrame();
      co_yield Wait::NextFrame();
    } else {
      co_yield Wait::NextFrame();
    }
  }
}

void BatteryHallwaySequence::CleanUpSequence() {
  // Unsubscribes on every ending, whether finished or aborted, so a later grab no longer calls
  // into a sequence that is over.
  SetGrabListened(false);
  // Only a walk through the hallway that ended well moves the checkpoint on.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  VPSequenceBigCoroutine::CleanUpSequence();
}

// --- The placeholder ---

Routine VADovSequence::SequenceBody() { co_yield Wait::NextFrame(); }

// --- The fun zone's wall ---

FunZoneWall::FunZoneWall()
    : propertyBlock(VPMaterialManager::GetNewMaterialGroup("FunZoneWall", true)) {}

// Registers the first renderer only; the full list joins at the end of C_BlowOut, just before the
// glitch values are set.
void FunZoneWall::RebuildPropertyBlock() {
  if (!propertyBlock || renderers.empty() || !renderers.front()) return;
  propertyBlock->AddRenderer(renderers.front());
}

void FunZoneWall::BlowWallOut() {
  RebuildPropertyBlock();
  // Nothing resets the flag, so the wall blows out once and later calls stop here.
  if (fired) return;
  fired = true;
  GlobalCoroutineContainer::AddThread(C_BlowOut(), this);
}

// The swap to the broken wall comes first, because the pieces being pushed should be visible and
// active by the time forces reach them.
Routine FunZoneWall::C_BlowOut() {
  if (staticWall) staticWall->SetActive(false);
  if (brokenWall) brokenWall->SetActive(true);
  if (sfx) sfx->PlayOnSelf();
  for (const Ref<RigidBody>& piece : rbs) {
    if (!piece) continue;
    piece->SetUseGravity(false);
    // A kinematic body ignores forces, so this has to come before AddForce and AddTorque. With
    // gravity off, the pieces drift and the drag slows them.
    piece->SetKinematic(false);
    piece->SetDrag(kPieceDrag);
    // Points from the vacuum target to the piece, with length one. With the target at (0, 0, 0)
    // and the piece at (0, 0, 4), the difference is (0, 0, -4), normalised (0, 0, -1) and negated
    // (0, 0, 1); a forceMult of 3 then pushes with (0, 0, 3), whatever the distance. Without a
    // target the push is zero and the piece only spins.
    const Vec3 away =
        vacTarget ? -(vacTarget->GetPosition() - piece->GetTransform()->GetPosition()).Normalized()
                  : Vec3::Zero();
    piece->AddForce(away * forceMult);
    piece->AddTorque(Random::UnitVector() * kPieceTorque);
    // The wait follows each piece, the last included, so 20 pieces take roughly 1 to 4 seconds
    // before the glitch starts. Null entries are skipped without a wait.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(kPieceGapMin, kPieceGapMax),
                                                          this);
  }
  if (propertyBlock) {
    for (const Ref<Renderer>& renderer : renderers) propertyBlock->AddRenderer(renderer);
    propertyBlock->SetFloat("_Glitch", kGlitchOn);
    propertyBlock->SetFloat("_GlitchDisplacement", kGlitchDisplacement);
    propertyBlock->SetFloat("_GlitchValue", kGlitchValue);
  }
  if (ambience) ambience->PlayOnSelf();
}

}  // namespace vp
