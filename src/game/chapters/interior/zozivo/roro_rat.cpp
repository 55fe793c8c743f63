/*
 * Drives Zozivo's jointed body through the vents as a small state machine: from hiding he travels
 * out to observing, and from observing he travels back to hiding. MoveAlongVent does the sliding
 * for both directions, and AppearInVent, Hide and the routines built on them add the state checks,
 * the vent's occupation and the waits. Between moves, EveryFrame turns the head, lays the body
 * along the current vent and watches for a player coming close, which can start a swap between two
 * vents. `state` and `currentVent` are shared by all of this, and `currentVent` stays set after he
 * has hidden.
 */
#include "game/chapters/interior/zozivo/roro_rat.h"

#include "engine/animation/animator.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

constexpr Color kDripColour{1.0f, 0.8f, 0.6f, 1.0f};
/// The eye swells with his voice: this scale when silent, plus the loudness over the divisor.
constexpr float kEyeRestScale = 0.75f;
constexpr float kEyeLoudnessDivisor = 1.25f;

Ref<Transform> PlayerHead() { return VPCameraAccess::Get().GetDataBodyHeadTransform(); }

}  // namespace

VP_DESCRIBE(RoroRat, Component) {
  VP_FIELDS(baseNPC, dialogueSource, anims, talkVolume, emotion, bodyContainer, joints, eye,
            trailTransform, positionTracker, moveSpeed, rotationSpeed, jointDistance,
            hideFromPlayerDistance, followPlayerDistance, hideFromPlayerDistance2,
            HideOnColliderEnter, vents, currentVent, targetVent, lookTarget, rattlingSound,
            gooInteractionSound, drippingSound, slitherSound, changeVentsWhenPlayerGetsTooClose,
            ventA, ventB, state, desiredObject, onReceiveItem);
  VP_OPERATIONS(ObservePlayerFromDistance, FollowPlayer, PlayGooSound, GrabItem);
}

void RoroRat::WhenStarted() {
  currentVent = nullptr;
  // Replaces whatever look target was set before the start.
  lookTarget = PlayerHead();
  if (bodyContainer) bodyContainer->GetSceneObject()->SetActive(false);
  // Only logged: EveryFrame and MoveAlongVent skip their joint work when the list is empty, but
  // head() and position() throw on it.
  if (!HasJoints()) {
    Log::Error("{} has no joints: list the head first, then the body segments",
               GetSceneObject()->GetName());
  }
}

bool RoroRat::HasJoints() const { return !joints.empty(); }

Ref<Transform> RoroRat::head() const { return joints.at(0); }

Vec3 RoroRat::position() const { return head()->GetPosition(); }

float RoroRat::DistanceFromPlayer() const {
  const Ref<Transform> player = PlayerHead();
  // Infinity lies beyond every finite threshold, so a missing player or tracker reads as "not
  // close" in WatchForClosePlayer.
  if (!player || !positionTracker) return Math::kInfinity;
  return Distance(positionTracker->GetPosition(), player->GetPosition());
}

// --- Moving along a vent ---

Routine RoroRat::MoveAlongVent(Ref<RatVent> vent, bool reversed, bool hide) {
  if (anims) anims->SetTrigger("angry");
  vent->Travel();
  currentVent = vent;
  if (bodyContainer) bodyContainer->GetSceneObject()->SetActive(true);
  if (rattlingSound) rattlingSound->PlayEvent(GetTransform());
  // Set before the first yield, so a caller that checks the state after starting this move already
  // finds him travelling and does not start another.
  state = RatState::travelling;

  if (HasJoints()) {
    float t = reversed ? 1.0f : 0.0f;
    bool hasOccupied = false;
    while (reversed ? t > 0.0f : t < 1.0f) {
      // The time scale is read each frame, so that a move begun during a pause still ends.
      const float step = vent->moveSpeed * moveSpeed * Time::GetScale() * (reversed ? -1.0f : 1.0f);
      // PlaceJoints advances t through its reference; nothing else in the loop moves it towards
      // its end.
      PlaceJoints(*vent, t, step, reversed);
      if (!reversed && !hasOccupied &&
          Distance(head()->GetPosition(), vent->EndPoint()) < kOccupyDistance) {
        hasOccupied = true;
        vent->Occupy();
      }
      co_yield Wait::NextFrame();
    }
  }

  // Without `hide` the state stays travelling, and the caller has to finish the job, as
  // AppearInVent does by setting observing.
  if (hide) {
    if (bodyContainer) bodyContainer->GetSceneObject()->SetActive(false);
    state = RatState::hiding;
  }
}

void RoroRat::PlaceJoints(const RatVent& vent, float& headT, float step, bool reversed) {
  Curvanta::BezierSpline& spline = *vent.movementSpline;
  const float length = spline.GetLengthApproximately(kSplineLengthSamples);
  for (size_t i = 0; i < joints.size(); ++i) {
    // Turns metres into a share of the spline: with joints 0.5 m apart on a 10 m spline, joint 2
    // trails by 0.1. With the head at 0.5 it belongs at 0.4 on the way out and at 0.6 on the way
    // back.
    const float behind = jointDistance * static_cast<float>(i) / length;
    // The near limits, 0 outwards and 1 in reverse, hold segments that have not set off yet at the
    // end where the move begins.
    float u = reversed ? Math::Clamp(headT + behind, -1.0f, 1.0f)
                       : Math::Clamp(headT - behind, 0.0f, 2.0f);
    // Advances `u` as well as returning the point, so the tangent below belongs to the new place.
    const Vec3 point = spline.MoveAlongSpline(u, step, kMoveAccuracy);
    const Quat facing = Quat::LookRotation(spline.GetTangent(u));
    joints[i]->SetPosition(point);
    joints[i]->SetRotation(reversed ? facing.Inverse() : facing);
    // Written back at once: the segments that follow measure from the head's new place, and the
    // caller's loop tests it.
    if (i == 0) headT = u;
  }
}

Ref<RoroRat> RoroRat::TakeToHangoutVents(std::vector<Ref<RatVent>>& hangoutVents) {
  // Cleared before the lookup, so a caller gets an empty list, not a stale one, when Zozivo is not
  // registered.
  hangoutVents.clear();
  Ref<VPNpc> zozivo;
  if (!VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) return nullptr;
  const Ref<RoroRat> rat = zozivo->FindComponent<RoroRat>();
  for (const RatVentId id : {RatVentId::Battery_LeftHandVent, RatVentId::Battery_CeilingVent,
                             RatVentId::MainRoom_Cockpit}) {
    Ref<RatVent> vent;
    // A vent that is not in the mech is left out of both lists.
    if (VPDirectory::GetReference(id, vent) && vent) hangoutVents.push_back(vent);
  }
  // Replaces his whole list of vents. Without a rat the caller's list is still filled, though the
  // result is null.
  if (rat) rat->vents = hangoutVents;
  return rat;
}

Ref<RatVent> RoroRat::NearestToPlayerHead(const std::vector<Ref<RatVent>>& vents) {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  Ref<RatVent> nearest;
  float best = Math::kInfinity;
  for (const Ref<RatVent>& vent : vents) {
    // Without a head every vent is skipped and the result is null. Occupied and pass-through vents
    // do count here, unlike in TryFindClosestVent.
    if (!vent || !head) continue;
    const float distance = Distance(vent->EndPoint(), head->GetPosition());
    if (distance < best) {
      best = distance;
      nearest = vent;
    }
  }
  return nearest;
}

Routine RoroRat::AppearInVent(Ref<RatVent> vent) {
  if (state != RatState::hiding) co_return;
  co_yield Runner::AddThread(MoveAlongVent(vent, false, false), this);
  VPParticleManager::PlayParticle(this, ParticleTypes::SmallerDrips, trailTransform,
                                  VPSpaces::MechInterior, 1.0f, 1.0f, kDripColour, false);
  if (!vent->myRoom) {
    Log::Error(
        "Vent named {} is missing a room assignment. Zozivo doesn't know what room he is in!!!",
        vent->GetSceneObject()->GetName());
  }
  if (baseNPC) baseNPC->OverrideRoom = vent->myRoom;
  // Covers a slide that did not come near enough to occupy the vent, or a body without joints; if
  // it is already occupied, this does nothing.
  vent->Occupy();
  // Set last, as it is what lets EveryFrame aim the head and what lets Hide act.
  state = RatState::observing;
}

Routine RoroRat::Hide() {
  if (state != RatState::observing) co_return;
  // Comes before the slide, so the vent is free and its grate closing while he is still on his way
  // in.
  currentVent->Leave();
  co_yield Runner::AddThread(MoveAlongVent(currentVent, true, true), this);
}

Routine RoroRat::TryToHide() {
  while (state == RatState::travelling) co_yield Wait::NextFrame();
  if (state == RatState::observing) co_yield Runner::AddThread(Hide(), this);
}

Routine RoroRat::HideAndComeBack(float timeToHide) {
  if (!currentVent) Log::Error("Cannot hide and come back because currentVent is null");
  // Remembered now, because another move may change currentVent during the wait.
  const Ref<RatVent> comeBackTo = currentVent;
  co_yield Runner::AddThread(TryToHide(), this);
  co_yield Runner::SafeWaitForSeconds(timeToHide, this);
  co_yield Runner::AddThread(AppearInVent(comeBackTo), this);
}

Routine RoroRat::HideAndGoToVent(Ref<RatVent> destinationVent) {
  co_yield Runner::AddThread(TryToHide(), this);
  co_yield Runner::AddThread(AppearInVent(destinationVent), this);
}

// Chooses nothing itself: the caller passes the vent. He slides along it outwards and ends in
// hiding, so he does not stay to watch.
Routine RoroRat::MoveToClosestVent(Ref<RatVent> vent) {
  co_yield Runner::AddThread(Hide(), this);
  co_yield Runner::AddThread(MoveAlongVent(vent, false, true), this);
}

Routine RoroRat::SpeakFromVent(Ref<VPDialogueData> line, Ref<RatVent> vent) {
  while (state == RatState::travelling) co_yield Wait::NextFrame();
  // If he is already watching, he speaks from where he is and `vent` is not used.
  if (state == RatState::hiding) co_yield Runner::AddThread(AppearInVent(vent), this);
  co_yield dialogueSource->PlayAndAwaitDialogue(line);
}

// --- Vent popping ---

void RoroRat::EnableVentPoppingBehaviour(Ref<RatVent> vA, Ref<RatVent> vB) {
  // A missing vent is only logged and the behaviour still goes on; once he is in the other vent,
  // SwitchVents finds no destination and he stays there.
  if (!vA) Log::Error("Need to pass ventA to enable this behavior");
  if (!vB) Log::Error("Need to pass ventB to enable this behavior");
  ventA = vA;
  ventB = vB;
  changeVentsWhenPlayerGetsTooClose = true;
}

void RoroRat::DisableVentPoppingBehavior(Ref<RatVent> homeVent) {
  changeVentsWhenPlayerGetsTooClose = false;
  // Starts with TryToHide, so a slide under way finishes before he turns back.
  if (homeVent && homeVent != currentVent) Runner::AddThread(HideAndGoToVent(homeVent), this);
}

Routine RoroRat::SwitchVents() {
  // Settled before he hides. From a vent that is neither of the two there is no destination, and
  // he stays put.
  const Ref<RatVent> destination = currentVent == ventA   ? ventB
                                   : currentVent == ventB ? ventA
                                                          : Ref<RatVent>();
  if (!destination) {
    Log::Error("Could not set a destination vent, breaking early.");
  } else {
    co_yield Runner::AddThread(Hide(), this);
    while (state == RatState::travelling) co_yield Wait::NextFrame();
    co_yield Runner::SafeWaitForSeconds(kSwitchPause, this);
    co_yield Runner::AddThread(AppearInVent(destination), this);
    co_yield Runner::SafeWaitForSeconds(kSwitchPause, this);
  }
  // A player still close sets off the next switch.
  switchVentsRoutine = nullptr;
  isPlayerCurrentlyClose = false;
}

void RoroRat::EveryFrame() {
  if (!HasJoints()) return;
  const float loudness = talkVolume ? talkVolume->lerpLoudness : 0.0f;
  // A loudness of 0.5 gives 0.75 + 0.5 / 1.25 = 1.15; without a loudness source the eye keeps its
  // resting 0.75.
  if (eye) eye->SetLocalScale(Vec3::Splat(kEyeRestScale + loudness / kEyeLoudnessDivisor));
  // Has to come before WatchForClosePlayer, which measures the player's distance from the tracker.
  if (positionTracker) positionTracker->SetPosition(position());
  if (state == RatState::observing && currentVent) {
    LookAtTarget(currentVent->movementSpline->GetLengthApproximately(kSplineLengthSamples));
  } else {
    RelaxHead();
  }
  WatchForClosePlayer();
}

void RoroRat::LookAtTarget(float splineLength) {
  // A share of the remaining turn, not a fixed angle: at speed 1 and 60 frames a second the head
  // covers about 1/60 of what is left each frame, so it slows as it nears the target.
  const float rate = rotationSpeed * Time::Delta();
  if (lookTarget) {
    const Quat toTarget = Quat::LookRotation(lookTarget->GetPosition() - position());
    head()->SetRotation(Slerp(head()->GetRotation(), toTarget, rate));
  }
  Curvanta::BezierSpline& spline = *currentVent->movementSpline;
  for (size_t k = 0; k + 1 < joints.size(); ++k) {
    // Counted back from the end of the spline, with the first body segment at 1. With 0.5 m
    // spacing on a 10 m spline the next ones sit at 0.95 and 0.9. The head is only turned here,
    // not moved.
    const float u =
        Math::Clamp(1.0f - jointDistance * static_cast<float>(k) / splineLength, 0.0f, 2.0f);
    Transform& segment = *joints[k + 1];
    segment.SetPosition(spline.GetPoint(u));
    segment.SetRotation(Quat::LookRotation(spline.GetTangent(u)));
  }
}

void RoroRat::RelaxHead() {
  const float rate = rotationSpeed * Time::Delta();
  head()->SetLocalRotation(Slerp(head()->GetLocalRotation(), Quat::Identity(), rate));
}

void RoroRat::WatchForClosePlayer() {
  // Acts on the crossing, not on the closeness: with a limit of 2, coming from 2.5 to 1.8 may
  // start a switch, while staying at 1.5 does nothing more. Going back to 2 or beyond rearms it,
  // as does the end of SwitchVents.
  if (DistanceFromPlayer() >= hideFromPlayerDistance2) {
    isPlayerCurrentlyClose = false;
    return;
  }
  if (isPlayerCurrentlyClose) return;
  // Set even when no switch follows, for example while he is travelling, so that approach is used
  // up until the flag is cleared.
  isPlayerCurrentlyClose = true;
  if (changeVentsWhenPlayerGetsTooClose && !switchVentsRoutine && state == RatState::observing) {
    switchVentsRoutine = Runner::AddThread(SwitchVents(), this);
  }
}

// --- Choosing a vent ---

void RoroRat::ObservePlayerFromDistance() {
  if (state == RatState::hiding) {
    // The routine's first step runs at once and sets travelling, so the next frame's call does not
    // start a second one.
    if (TryFindFurthestVent(vents)) Runner::AddThread(AppearInVent(targetVent), this);
  } else if (state == RatState::observing) {
    const Ref<Transform> player = PlayerHead();
    if (player && Distance(position(), player->GetPosition()) < hideFromPlayerDistance) {
      Runner::AddThread(Hide(), this);
    }
  }
}

void RoroRat::FollowPlayer() {
  if (state == RatState::hiding) {
    if (TryFindClosestVent(vents)) Runner::AddThread(AppearInVent(targetVent), this);
  } else if (state == RatState::observing) {
    const Ref<Transform> player = PlayerHead();
    // The search comes last and serves as a check that there is another vent to go to. He only
    // hides here; once hidden, a later call searches again and brings him out.
    if (player && Distance(position(), player->GetPosition()) > followPlayerDistance &&
        TryFindClosestVent(vents)) {
      Runner::AddThread(Hide(), this);
    }
  }
}

std::vector<Ref<RatVent>> RoroRat::ShuffledCandidates(const std::vector<Ref<RatVent>>& list) const {
  std::vector<Ref<RatVent>> remaining = list;
  std::vector<Ref<RatVent>> candidates;
  while (!remaining.empty()) {
    const auto drawn = static_cast<size_t>(Random::Index(remaining.size()));
    const Ref<RatVent> vent = remaining[drawn];
    // currentVent outlives the hiding, so he does not come out of the vent that he has just left.
    if (vent && !vent->occupied && !vent->movementOnly && vent != currentVent) {
      candidates.push_back(vent);
    }
    // The drawn vent is removed whether or not it qualified, which is what ends the loop. Only the
    // local copy shrinks; the caller's list keeps its order.
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(drawn));
  }
  return candidates;
}

float RoroRat::DistanceFromPlayerHead(const RatVent& vent) const {
  const Ref<Transform> player = PlayerHead();
  // Zero, unlike the infinity of DistanceFromPlayer, makes all vents equal when there is no
  // player.
  return player ? Distance(vent.EndPoint(), player->GetPosition()) : 0.0f;
}

bool RoroRat::TryFindFurthestVent(const std::vector<Ref<RatVent>>& list) {
  const std::vector<Ref<RatVent>> candidates = ShuffledCandidates(list);
  // On failure targetVent keeps its earlier value, so callers have to check the result before
  // using it.
  if (candidates.empty()) return false;
  // Among equals, the first of the shuffle: so a player without a body gets a random vent.
  targetVent = *std::ranges::max_element(candidates, std::less{}, [this](const Ref<RatVent>& v) {
    return DistanceFromPlayerHead(*v);
  });
  return true;
}

bool RoroRat::TryFindClosestVent(const std::vector<Ref<RatVent>>& list) {
  const std::vector<Ref<RatVent>> candidates = ShuffledCandidates(list);
  if (candidates.empty()) return false;
  // Here too the first of equals wins, which after the shuffle means a random one.
  targetVent = *std::ranges::min_element(candidates, std::less{}, [this](const Ref<RatVent>& v) {
    return DistanceFromPlayerHead(*v);
  });
  return true;
}

// --- Small operations ---

void RoroRat::PlayGooSound() {
  if (!currentVent) {
    Log::Warning(
        "Trying to play goo sound on Zozivo while he isn't in a vent. Weird. Doing it anyway.");
  }
  gooInteractionSound->PlayEvent(GetTransform());
}

Ref<RatVent> RoroRat::FindVentInRoom(Ref<VPRoom> room) const {
  for (const Ref<RatVent>& vent : vents) {
    // A null `room` matches vents without a room. Pass-through vents and his current vent are not
    // excluded as long as they are unoccupied.
    if (vent && vent->myRoom == room && !vent->occupied) return vent;
  }
  return nullptr;
}

// The item is only deactivated: it is neither destroyed nor stored in desiredObject, and
// onReceiveItem is not raised.
void RoroRat::GrabItem(Ref<VPObject> object) { object->GetSceneObject()->SetActive(false); }

void RoroRat::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  Log::Info("Zozivo touched a {}", body->GetSceneObject()->GetName());
  // Hide acts only while he is watching, so further touches during the slide back have no effect.
  if (HideOnColliderEnter && body->FindComponent<VPObject>()) Runner::AddThread(Hide(), this);
}

}  // namespace vp
