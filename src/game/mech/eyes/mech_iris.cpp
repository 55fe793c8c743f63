/*
 * Animates the eye each frame towards target values and runs its electric arcs and beam. Setters
 * and coroutines mostly change only targets, limits and flags; EveryFrame then blends gaze, colour
 * and scale towards them. The beam sequence borrows the same colour and dilation limits for its
 * charge, and ResetIris hands them back at the end. Dialogue can start the beam as well, through a
 * subscription made at the start.
 */
#include "game/mech/eyes/mech_iris.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/eyes/draw_electricity.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

const VPCustomDialogueActionHandle cda_LazerTarget(
    "MechIris_LazerTarget",
    "Lazers a target LookupableObject target. Time of 0 will use default value",
    LookupableCdaArgBase("Lazer Target"), FloatCdaArg("Lazer Time"));

// Blend rates, per second.
constexpr float kGazeRate = 15.0f;
constexpr float kColorRate = 9.0f;
constexpr float kDilationRate = 9.0f;
// Times the frame's seconds, this reaches 1 in any frame of a millisecond or more, so the scale
// follows a sound or a ride without lag.
constexpr float kAtOnce = 1000.0f;
constexpr float kRideSpeedForFullContraction = 30.0f;  // m/s along a goo tube

constexpr float kContractedShare = 0.75f;
constexpr float kReducedMotionShare = 0.8f;

constexpr float kRimArcSeconds = 0.1f;
constexpr float kDefaultLazerSeconds = 0.75f;
constexpr float kChargeSeconds = 0.15f;
constexpr float kBeamWidth = 0.1f;
constexpr float kAimTurnSpeed = 30.0f;
constexpr float kAimDegrees = 5.0f;

float GetComfortShare() {
  return Duzu9000::i && Duzu9000::i->IsReducedMotion() ? kReducedMotionShare : 1.0f;
}

}  // namespace

VP_DESCRIBE(MechIris::ElectricityJump) { VP_FIELDS(drawer); }

VP_DESCRIBE(MechIris, Component) {
  VP_FIELDS(defaultIrisColor, targetColor, irisMesh, maxShakeAngle, roroVoiceLoudness,
            roommateTalkLoudness);
  VP_FIELDS(electricityStaticPoints, electricityJumpers, electricityStarters);
  VP_FIELDS(lazerSfx, lazerMovementController, lazerMesh, lazerColor, lazerScaleMod, lazerOffset);
  VP_OPERATIONS(SetIrisColor, SetIrisShake, ResetIris, SetElectricityActive, InitElectricityJumpers,
                ElectricityToCenter);
}

void MechIris::WhenStarted() {
  irisMatInst = AssignMaterialInstance(irisMesh);
  currentColor = defaultIrisColor;
  SetSharedFloat(irisMatInst, VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);

  // The size set in the scene is taken as the widest. The pair is also kept in baseMinMaxScale,
  // because the beam overwrites the working limits and ResetIris needs the originals.
  _maxDilateScale = GetTransform()->GetLocalScale().x;
  _minDilateScale = _maxDilateScale * kContractedShare;
  baseMinMaxScale = {_minDilateScale, _maxDilateScale};

  // The callback captures this, so the subscription must not outlive the component; WhenDestroyed
  // removes it.
  dgSubscriptions.AddGlobalSubscription(
      cda_LazerTarget, false,
      [this](const VPDialogueAction& action) { OnLazerTargetAction(action); });
}

void MechIris::OnLazerTargetAction(const VPDialogueAction& action) {
  Ref<LookupableObject> target;
  if (!LookupableObject::GetFromDgAction(action, 0, target)) return;
  const float seconds = action.float1;
  LazerTarget(target->GetTransform()->GetPosition(),
              seconds != 0.0f ? seconds : kDefaultLazerSeconds);
}

void MechIris::SetIrisColor(Color color) {
  // A sum is not a number if any one channel is not, so one test covers all four. Let through,
  // such a value would stay in currentColor, since each frame blends from the last.
  if (std::isnan(color.r + color.g + color.b + color.a)) {
    Log::Warning("Trying to set ILLEGAL color on Roro iris! Aborting");
    return;
  }
  targetColor = color;
}

void MechIris::SetIrisShake(float magnitude) { shakeMag = Math::Min(magnitude, maxShakeAngle); }

// Colour and size are not set here, only their targets and limits, so the eye eases back over the
// next frames. The gaze target is left as it is.
void MechIris::ResetIris() {
  shakeMag = 0.0f;
  laserElectricity = false;
  targetColor = defaultIrisColor;
  lazerMesh->SetActive(false);
  _minDilateScale = baseMinMaxScale.x;
  _maxDilateScale = baseMinMaxScale.y;
}

// The share is applied on reading, so a change of the reduced motion setting shows at once and the
// stored limits stay unscaled.
float MechIris::GetMinDilateScale() const { return _minDilateScale * GetComfortShare(); }

float MechIris::GetMaxDilateScale() const { return _maxDilateScale * GetComfortShare(); }

void MechIris::StartRoommateTalk(VPAudio::VPAudioEmitter& emitter) {
  roommateTalking = true;
  roommateTalkLoudness->audioSource = emitter.spatialAudioSource;
  cachedRoommateEmitter = emitter;
  cachedClip = emitter.GetClip();
}

void MechIris::StopRoommateTalk() {
  roommateTalking = false;
  roommateTalkLoudness->audioSource = nullptr;
  cachedRoommateEmitter = nullptr;
  cachedClip = nullptr;
}

void MechIris::EveryFrame() {
  UpdateGaze();
  currentColor = Lerp(currentColor, targetColor, kColorRate * Time::Delta());
  SetSharedColor(irisMatInst, VPGlobalConstants::overrideVertexColorPropId, currentColor);
  UpdateDilation();
  if (laserElectricity) JumpRimArcs();
}

void MechIris::UpdateGaze() {
  if (Time::Now() > timeOfNextShake) {
    shakeDir = -shakeDir;
    const float shake = shakeMag * shakeDir * (1.0f + Random::Range(0.0f, 0.3f));
    // The shake goes to alternate sides. A magnitude of 2 gives 2 to 2.6 degrees off the target.
    nextLookAngles = targetLookAngles + Vec2(shake, 0.0f);
    // A stronger shake also swings more slowly: magnitude 2 waits 0.1 to 0.2 seconds. With no
    // shake the wait is zero, so a new gaze target is taken up on the next frame; during a shake
    // it waits for the next swing.
    timeOfNextShake = Time::Now() + shakeMag * Random::Range(0.05f, 0.1f);
  }
  currentLookAngles = Lerp(currentLookAngles, nextLookAngles, kGazeRate * Time::Delta());
  GetTransform()->GetParent()->SetLocalRotation(Quat::AngleAxis(currentLookAngles.x, Vec3::Up()));
}

// The sources of contraction are taken in rising order of priority: shake, ride, then a voice. A
// later one replaces the earlier value instead of adding to it.
void MechIris::UpdateDilation() {
  float contraction = shakeMag > 0.0f ? 1.0f : 0.0f;
  float rate = kDilationRate;
  if (MechSzaduzo::currentSzaduzo) {
    // At 15 m/s the contraction is 15 / 30 = 0.5, halfway between the limits.
    contraction = MechSzaduzo::currentSzaduzo->currentSpeed / kRideSpeedForFullContraction;
    rate = kAtOnce;
  }
  if (roroVoiceLoudness->audioSource) {
    contraction = roroVoiceLoudness->GetFilteredLoudness();
    rate = kAtOnce;
  } else if (roommateTalking && cachedRoommateEmitter && cachedRoommateEmitter->IsPlaying()) {
    contraction = roommateTalkLoudness->GetFilteredLoudness();
    rate = kAtOnce;
  } else if (roommateTalking) {
    // The emitter has stopped or is gone. The contraction from the shake or the ride stands for
    // this frame.
    StopRoommateTalk();
  }

  // A contraction of 0 gives the widest size and 1 the smallest.
  const Vec3 target =
      Vec3::Splat(Math::Lerp(GetMaxDilateScale(), GetMinDilateScale(), contraction));
  GetTransform()->SetLocalScale(
      Lerp(GetTransform()->GetLocalScale(), target, rate * Time::Delta()));
}

void MechIris::InitElectricityJumpers() {
  for (ElectricityJump& jumper : electricityJumpers) {
    jumper.drawer->inside = true;
    // Random first times keep the arcs from all jumping together.
    jumper.time = Time::Now() + Random::Range(0.1f, 2.0f);
    jumper.drawer->SetActive(false);
  }
}

void MechIris::JumpRimArcs() {
  const int points = static_cast<int>(electricityStaticPoints.size());
  for (ElectricityJump& jumper : electricityJumpers) {
    if (Time::Now() <= jumper.time) continue;
    // The shortest wait, 0.8 seconds, is well beyond the time an arc is shown, so its delayed
    // switch-off comes before its next jump.
    jumper.time = Time::Now() + Random::Range(0.8f, 2.0f);

    const Ref<DrawElectricity> drawer = jumper.drawer;
    const int from = Random::Range(0, points);
    drawer->startPoint = electricityStaticPoints.at(from);
    // The remainder wraps the index round the rim: with 8 points, from 6 and a step of 4 it gives
    // 10 % 8 = 2.
    drawer->endPoint = electricityStaticPoints.at((from + Random::Range(0, points - 1)) % points);
    drawer->SetActive(true);
    // The drawer is captured by value, so the callback has its own reference and does not depend
    // on the loop's jumper.
    ZoExtensions::delayedFunction(this, [drawer] { drawer->SetActive(false); }, kRimArcSeconds);
  }
}

void MechIris::ElectricityToCenter() {
  // Two runs at once would fight over the same drawers.
  electricityToCenterRoutine.StopIfActive();
  electricityToCenterRoutine = GlobalCoroutineContainer::AddThread(C_ElectricityToCenter(), this);
}

// Needs at least two starters, and a rim point for each starter, as both lists are read with the
// same index.
Routine MechIris::C_ElectricityToCenter() {
  electricityStarters.at(0).drawer->DrawOnBezier(0.0f, 0.4f);
  electricityStarters.at(1).drawer->DrawOnBezier(0.0f, 0.4f);
  // Longer than the 0.4 seconds of the spline runs above, which switch their lines off as they end
  // and would otherwise blank the arcs that follow.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.5f, this);

  for (size_t index = 0; index < electricityStarters.size(); ++index) {
    DrawElectricity& drawer = *electricityStarters[index].drawer;
    drawer.startPoint = electricityStaticPoints.at(index);
    drawer.endPoint = GetTransform();
  }
  for (float shown = 0.0f; shown < 0.2f; shown += Time::Delta()) {
    // Repeated each frame, so a line that something else has switched off comes back while the
    // arcs are shown.
    for (const ElectricityJump& starter : electricityStarters) starter.drawer->SetActive(true);
    co_yield Wait::NextFrame();
  }
  for (const ElectricityJump& starter : electricityStarters) starter.drawer->SetActive(false);
  electricityToCenterRoutine = nullptr;
}

// The handle can be awaited, as a charge does to wait until the beam is over.
RoutineHandle MechIris::LazerTarget(Vec3 targetPoint, float lazerTime,
                                    std::function<void()> onLaserOut) {
  return GlobalCoroutineContainer::AddThread(
      C_LazerTarget(targetPoint, lazerTime, std::move(onLaserOut)), this);
}

Routine MechIris::C_LazerTarget(Vec3 targetPoint, float lazerTime,
                                std::function<void()> onLaserOut) {
  // The iris keeps its look until the turn is done; the charge begins only after it.
  co_yield lazerMovementController->TurnToward(targetPoint, kAimTurnSpeed, kAimDegrees, nullptr,
                                               true);
  targetColor = lazerColor;
  // Both limits are replaced, so the eye stays in this narrow range whatever drives the
  // contraction. ResetIris undoes this.
  _maxDilateScale = 0.5f;
  _minDilateScale = 0.4f;
  laserElectricity = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kChargeSeconds, this);

  lazerSfx->PlayOnSelf();
  // The beam starts with no length; only its z scale differs between the two sizes.
  const Vec3 stub{kBeamWidth, kBeamWidth, 0.0f};
  const Vec3 full =
      stub.WithZ(lazerScaleMod * Distance(GetTransform()->GetPosition(), targetPoint));
  lazerMesh->SetActive(true);
  lazerMesh->GetTransform()->LookAt(targetPoint);
  lazerMesh->GetTransform()->SetLocalPosition(lazerOffset);

  // The beam grows for a quarter of the time, holds for half and shrinks for a quarter. For 0.75
  // seconds that is 0.1875, 0.375 and 0.1875, and the callback runs after the first part.
  co_yield C_ScaleBeam(stub, full, 0.25f * lazerTime);
  if (onLaserOut) onLaserOut();
  // Equal sizes make this a plain hold.
  co_yield C_ScaleBeam(full, full, 0.5f * lazerTime);
  co_yield C_ScaleBeam(full, stub, 0.25f * lazerTime);
  ResetIris();
}

Routine MechIris::C_ScaleBeam(Vec3 from, Vec3 to, float seconds) {
  for (float timer = 0.0f; timer <= 1.0f;) {
    // The test comes before the step, so the last pass goes beyond 1 and, with Lerp holding its
    // factor to 1, sets the final size exactly. Zero seconds jumps to infinity and sets it in a
    // single frame.
    timer = seconds > 0.0f ? timer + Time::Delta() / seconds : Math::kInfinity;
    lazerMesh->GetTransform()->SetLocalScale(Lerp(from, to, timer));
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
