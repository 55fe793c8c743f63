/*
 * Runs the set pieces of a sculpture garden: a double door that slams shut, a wall that sinks
 * segment by segment, and a manager that sets sculpture brains hunting one after another. Door and
 * wall work alike: a public call switches a blocker and then starts a routine that moves the
 * transforms a little each frame. The manager instead reacts to events, subscribing while enabled
 * and stepping brainIndex through sculptBrains. A small trigger reports the player's approach to a
 * sequence.
 */
#include "game/enemies/sculptures/garden/sculpture_garden.h"

#include "engine/content/describe.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/chapters/topiary/critics/vazer_vurara_topiary_sequence.h"
#include "game/chapters/topiary/vuzi/bush_brain_ai.h"
#include "game/core/components/motion/transform_shaker.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"
#include "game/enemies/sculptures/brains/sculpture_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(VazerVuraraSculptureDoor, Component) {
  VP_FIELDS(lDoorTrans, rDoorTrans, doorClosedBlocker, playerOnOuterSideReference, closedLYRot,
            closedRYRot);
  VP_OPERATIONS(Close);
  VP_READOUT("isClosed", self.GetIsClosed());
}

VP_DESCRIBE(SculptureGardenRetractingWall, Component) {
  VP_FIELDS(wallSegments, wallShakers, retractParticles, sfx_shakeRumbleLoop, fallDuration,
            belowFloorDist, offsetInterval, scrunchBlockerWall);
  VP_OPERATIONS(SetUpScrunchBlockers, RetractWall);
}

VP_DESCRIBE(SculpturesManager, Component) {
  VP_FIELDS(sculptBrains, bushBrain);
  VP_READOUT("brainIndex", self.GetBrainIndex());
}

VP_DESCRIBE(ApproachEnemySculptureTrigger, Component) {
  VP_FIELDS(sculpture, sequence, vuraraStandLocator, vazerStandLocator);
  VP_OPERATIONS(UEMarkPlayerApproached);
}

// ----------------------------------------------------------------------------------------------
// The door

void VazerVuraraSculptureDoor::WhenStarted() {
  // The starting pose is taken as the open one, and C_Close swings from it, so the leaves must
  // stand open when the component starts.
  if (lDoorTrans) originalLRot = lDoorTrans->GetRotation();
  if (rDoorTrans) originalRRot = rDoorTrans->GetRotation();
  if (doorClosedBlocker) doorClosedBlocker->GetSceneObject()->SetActive(false);
}

bool VazerVuraraSculptureDoor::IsMechOnOuterSide() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !playerOnOuterSideReference) return false;
  // The sign of the dot product tells the side: a mech ahead of the reference gives a positive
  // value, one behind it a negative value. Level with it the result is 0, which counts as not
  // outer, as does a missing mech or reference.
  const Vec3 toward =
      (mech->GetRootPosition() - playerOnOuterSideReference->GetPosition()).Normalized();
  return Dot(toward, playerOnOuterSideReference->GetForward()) > 0.0f;
}

void VazerVuraraSculptureDoor::Close() {
  if (isClosed) return;
  // Set before the leaves move, so a second call during the swing can't start another routine.
  isClosed = true;
  GlobalCoroutineContainer::AddThread(C_Close(), this);
}

Routine VazerVuraraSculptureDoor::C_Close() {
  // The blocker goes up first, so the doorway is already barred while the leaves are still
  // swinging.
  if (doorClosedBlocker) doorClosedBlocker->GetSceneObject()->SetActive(true);
  const auto closed = [](Quat open, float yaw) {
    Vec3 euler = open.ToEuler();
    // Only the yaw is replaced; pitch and roll stay as the leaf had them when open.
    euler.y = yaw;
    return Quat::Euler(euler);
  };
  const Quat leftGoal = closed(originalLRot, closedLYRot);
  const Quat rightGoal = closed(originalRRot, closedRYRot);
  for (float elapsed = 0.0f; elapsed < kCloseTime;) {
    // Capping at kCloseTime makes the last step exactly 1, so the leaves finish on their goal
    // however long the final frame was.
    elapsed = std::min(elapsed + Time::Delta(), kCloseTime);
    // The leaves swing a little back before they slam.
    const float t = Easing::easeInBack(0.0f, 1.0f, elapsed / kCloseTime);
    // The easing dips below 0 early on, and a clamped slerp would hold the leaf still there
    // instead of letting it swing back.
    if (lDoorTrans) lDoorTrans->SetRotation(SlerpUnclamped(originalLRot, leftGoal, t));
    if (rDoorTrans) rDoorTrans->SetRotation(SlerpUnclamped(originalRRot, rightGoal, t));
    co_yield Wait::NextFrame();
  }
}

// ----------------------------------------------------------------------------------------------
// The wall

void SculptureGardenRetractingWall::SetUpScrunchBlockers() {
  if (scrunchBlockerWall) scrunchBlockerWall->GetSceneObject()->SetActive(true);
}

void SculptureGardenRetractingWall::RetractWall() {
  if (scrunchBlockerWall) scrunchBlockerWall->GetSceneObject()->SetActive(false);
  GlobalCoroutineContainer::AddThread(C_Retract(), this);
}

Routine SculptureGardenRetractingWall::C_Retract() {
  // Guards the fixed indices used below, including wallSegments[1] for the sound. RetractWall has
  // already lowered the blocker by this point.
  if (static_cast<int>(wallSegments.size()) < kSegments) {
    Log::Error("{}: the wall needs {} segments, not {}", GetLabel(), kSegments,
               wallSegments.size());
    co_return;
  }
  if (sfx_shakeRumbleLoop) rumble = sfx_shakeRumbleLoop->PlayEvent(wallSegments[1]);
  for (Ref<TransformShaker> shaker : wallShakers) {
    if (shaker) shaker->SetEnabled(true);
  }
  std::array<float, kSegments> heights{};
  for (int i = 0; i < kSegments; ++i) {
    heights[i] = wallSegments[i] ? wallSegments[i]->GetPosition().y : 0.0f;
  }
  RoutineHandle last;
  for (int i = 0; i < kSegments; ++i) {
    if (i < static_cast<int>(retractParticles.size()) && retractParticles[i]) {
      retractParticles[i]->Play();
    }
    // An empty segment still gets its routine, which only passes the time, so the rhythm of the
    // others stays the same.
    last = GlobalCoroutineContainer::AddThread(C_Sink(wallSegments[i], heights[i]), this);
    if (i + 1 < kSegments)
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(offsetInterval, this);
  }
  // Waiting for the last routine covers them all, since each takes fallDuration and it started
  // last. For example, three segments with an interval of 0.5 and a fall of 2 seconds start at 0,
  // 0.5 and 1, and the sound stops at about 3.
  co_yield last;
  if (rumble) rumble->Stop();
  for (Ref<ParticleSystem> particles : retractParticles) {
    if (particles) particles->Stop();
  }
}

Routine SculptureGardenRetractingWall::C_Sink(Ref<Transform> segment, float fromHeight) {
  for (float elapsed = 0.0f; elapsed < fallDuration;) {
    elapsed = std::min(elapsed + Time::Delta(), fallDuration);
    if (segment) {
      // The position is read afresh and only its height replaced, so sideways movement from
      // elsewhere, such as shaking, survives. From a height of 4 with belowFloorDist 6, the
      // segment is at 1 halfway and at -2 at the end.
      Vec3 place = segment->GetPosition();
      place.y = fromHeight - belowFloorDist * (elapsed / fallDuration);
      segment->SetPosition(place);
    }
    co_yield Wait::NextFrame();
  }
}

// ----------------------------------------------------------------------------------------------
// The hunters

void SculpturesManager::WhenEnabled() {
  for (Ref<SculptureBrain> brain : sculptBrains) {
    if (brain) brain->deathEvent.AddUnique(*this, &SculpturesManager::OnSculptureDeath);
  }
  // Without a bush brain nothing in this method leads to OnBushFound, which starts the hunt.
  if (bushBrain) bushBrain->sculptAttackEvent.AddUnique(*this, &SculpturesManager::OnBushFound);
}

void SculpturesManager::WhenDisabled() {
  for (Ref<SculptureBrain> brain : sculptBrains) {
    if (brain) brain->deathEvent.Remove(*this, &SculpturesManager::OnSculptureDeath);
  }
  if (bushBrain) bushBrain->sculptAttackEvent.Remove(*this, &SculpturesManager::OnBushFound);
}

void SculpturesManager::OnBushFound() {
  Log::Info("START ATTACKING SCULPTURES!");
  NextHunter();
}

void SculpturesManager::NextHunter() {
  // The index is raised before it is used, so between calls it names the brain set hunting last.
  ++brainIndex;
  // With no brain left the manager turns itself off, and WhenDisabled then removes its
  // subscriptions.
  if (brainIndex >= static_cast<int>(sculptBrains.size())) return SetEnabled(false);
  if (const Ref<SculptureBrain> brain = sculptBrains[brainIndex]) {
    brain->SetState(SculptureBrain::State::FindPlayer);
  }
}

void ApproachEnemySculptureTrigger::UEMarkPlayerApproached() {
  // The trigger passes itself along, so the sequence can tell which sculpture was approached.
  if (sequence) sequence->MarkEnemySculptureApproached(this);
}

}  // namespace vp
