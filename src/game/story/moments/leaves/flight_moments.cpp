/*
 * Flies props for two story steps: a gift that is shown to the mech and to a character before it
 * is held, and a headset that settles on a face. The gift follows timed tweens, one after another,
 * while a second routine spins it whenever _doRotate is set. The headset has no set flight time:
 * it takes a step a frame until one reports arrival, and just its hover goes by the clock. Goals
 * are read again each frame, except for the headset's retreat, so moving targets are followed.
 */
#include "game/story/moments/leaves/flight_moments.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/moments/transform_provider.h"

namespace vp {
namespace {

// In the axes and scale of the mech's interior.
constexpr Vec3 _teleportStartOffset{25.0f, 0.0f, 0.0f};
constexpr Vec3 _mechAttentionOffset{0.0f, 0.0f, 25.0f};

/// Before its last dash the headset draws back to this many hover distances, slowly.
constexpr float kBackAwayDistance = 1.6f;
constexpr float kBackAwaySpeedMod = 0.5f;

// Converts at the time of the call, so a caller that asks every frame gets a point that travels
// with the mech. The mech must exist.
Vec3 AtMech(Vec3 offset) { return VPPlayerGlobals::Mech->interiorRoot->TransformPoint(offset); }

Vec3 InFrontOf(const Transform& face, float distance) {
  return face.GetPosition() + face.GetForward() * distance;
}

}  // namespace

VP_DESCRIBE(GiveObjectToCharacterSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_objectToGive, _characterAttentionSpot, _characterHoldSpot,
            _transferToMechAttentionDuration, _mechAttentionDuration, _transferToCharacterDuration,
            _characterAttentionDuration, _transferToHoldSpotDuration, _rotateSpeed,
            _teleportToStart, _setHoldParentOnCompletion);
}

Routine GiveObjectToCharacterSequenceMoment::C_RunMoment() {
  // Started without being waited for, so it runs beside the flight. The handle is kept because the
  // loop would otherwise last as long as the object does.
  _rotationRoutine = Run(C_Spin());
  _doRotate = false;
  _objectToGive->GetSceneObject()->SetActive(true);
  // No wait lies between showing the object and placing it, so both happen in the same frame.
  if (_teleportToStart) _objectToGive->SetPosition(AtMech(_teleportStartOffset));

  co_yield C_Present([] { return AtMech(_mechAttentionOffset); }, _transferToMechAttentionDuration,
                     _mechAttentionDuration);
  co_yield C_Present([this] { return _characterAttentionSpot->GetPosition(); },
                     _transferToCharacterDuration, _characterAttentionDuration);

  // C_Present leaves _doRotate set, so a spin still running would turn the object against the
  // rotation that MoveToHoldSpot writes.
  _rotationRoutine.StopIfActive();
  co_yield MoveToHoldSpot();
  if (_setHoldParentOnCompletion) _objectToGive->SetParent(_characterHoldSpot);
}

Routine GiveObjectToCharacterSequenceMoment::C_Spin() {
  while (_objectToGive) {
    // While the flag is down the loop idles and does not end. At 10 degrees a second, a frame of
    // 0.5 s turns the object by 5 degrees.
    if (_doRotate)
      _objectToGive->RotateLocal(Quat::Euler(Vec3::Up() * (_rotateSpeed * Time::Delta())));
    co_yield Wait::NextFrame();
  }
}

Routine GiveObjectToCharacterSequenceMoment::C_Present(std::function<Vec3()> point,
                                                       float flightTime, float hoverTime) {
  const Ref<Transform> gift = _objectToGive;
  const Vec3 start = gift->GetPosition();
  // The start stays fixed while the end is asked for at each step, so the flight closes on the
  // point where it is now, not where it was at take-off.
  const auto fly = [=](float t) { gift->SetPosition(Lerp(start, point(), t)); };
  const auto hover = [=](float) {
    // Closes a share of the remaining gap equal to the frame time: at 0.1 s a frame, a gap of 10
    // shrinks to 9, then 8.1. The object thus trails a moving point softly. The tween's own
    // progress is ignored and just sets how long this lasts.
    gift->SetPosition(Lerp(gift->GetPosition(), point(), Time::Delta()));
  };

  _doRotate = false;
  co_yield ZoExtensions::zoTween(this, fly, flightTime);
  _doRotate = true;
  co_yield ZoExtensions::zoTween(this, hover, hoverTime);
}

RoutineHandle GiveObjectToCharacterSequenceMoment::MoveToHoldSpot() {
  // The start pose is copied when the move begins, after the hover. Blending from the live pose
  // would compound, since each step changes it.
  const auto move = [this, start = VPTransform(*_objectToGive)](float t) {
    _objectToGive->SetPose(Lerp(start.position, _characterHoldSpot->GetPosition(), t),
                           Lerp(start.rotation, _characterHoldSpot->GetRotation(), t));
  };
  return ZoExtensions::zoTween(this, move, _transferToHoldSpotDuration);
}

VP_DESCRIBE(HeadsetAttachToFaceSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_headsetRoot, _freeFlyParent, _faceTransformProvider, _baseMovementSpeed,
            _distanceFromFaceHover, _durationInHoverMode, _toFaceSpeedMod, _finalDistanceFromFace,
            _beforeFlyAtFaceMoment);
}

Routine HeadsetAttachToFaceSequenceMoment::C_RunMoment() {
  _headsetRoot->SetParent(_freeFlyParent);
  const Ref<Transform> face = _faceTransformProvider->ProvideTransform();
  const auto flyTo = [this, face](Vec3 goal, float speedMod) {
    return MoveTowardPosition(goal, face->GetPosition(), speedMod);
  };

  while (!flyTo(InFrontOf(*face, _distanceFromFaceHover), 1.0f)) co_yield Wait::NextFrame();

  // Not waited for, so the hover keeps its own length however long that moment takes.
  if (_beforeFlyAtFaceMoment) _beforeFlyAtFaceMoment->RunMoment();
  for (float timer = 0.0f; timer < _durationInHoverMode;) {
    timer += Time::Delta();
    // The answer is ignored here: arrival does not cut the hover short, and the headset keeps up
    // with a face that moves.
    flyTo(InFrontOf(*face, _distanceFromFaceHover), 1.0f);
    co_yield Wait::NextFrame();
  }

  // Fixed once, so the retreat has an end even if the face follows. A hover distance of 1 puts it
  // 1.6 in front of the face, approached at half the base speed.
  const Vec3 backUpPoint = InFrontOf(*face, _distanceFromFaceHover * kBackAwayDistance);
  while (!flyTo(backUpPoint, kBackAwaySpeedMod)) co_yield Wait::NextFrame();
  while (!flyTo(face->GetPosition(), _toFaceSpeedMod)) co_yield Wait::NextFrame();
}

bool HeadsetAttachToFaceSequenceMoment::MoveTowardPosition(Vec3 goalPosition, Vec3 lookAtPosition,
                                                           float speedMod) {
  const Vec3 position = _headsetRoot->GetPosition();
  _headsetRoot->LookAt(lookAtPosition);
  _headsetRoot->SetPosition(
      MoveTowards(position, goalPosition, Time::Delta() * _baseMovementSpeed * speedMod));
  // Measured from the position before the step. With 0.25 to go, a step of 0.2 and a limit of 0.1,
  // this call answers false though 0.05 is left; the next answers true. The limit must be above
  // zero, as a distance of 0 is not less than 0.
  return Distance(position, goalPosition) < _finalDistanceFromFace;
}

}  // namespace vp
