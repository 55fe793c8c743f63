/*
 * Swings a fan of line beams from an emitter and cuts each one to the length of its raycast.
 * AfterFrame places the emitter, turns the beams and calls GetRayDistance, which besides measuring
 * may start C_Flash for the player or C_FlashScan for the scan target. SetScanTarget decides which
 * of the two can happen. C_Flash drives envLerpT, and a post-process callback reads it to tint the
 * cabin light until RemoveLightingFlush takes the callback off the stack.
 */
#include "game/vehicles/headset/entry/razoze_scan_lines.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {

namespace {

constexpr float kMinWidth = 0.005f;
constexpr float kMaxWidth = 0.02f;
// Each beam gets its own speed between 13 and 23 degrees a second, so the fan keeps changing shape
// instead of swinging as one.
constexpr float kMinSpeed = 13.0f;     // degrees a second
constexpr float kSpeedSpread = 10.0f;  // added at random
constexpr float kNodSpeed = 40.0f;     // degrees a second
constexpr float kNodRange = 40.0f;     // degrees from end to end
constexpr float kFarEndRate = 10.0f;   // of the way a second
constexpr int kPostProcessOrder = 1;
constexpr std::string_view kPostProcessName = "RazozeScanLines";
constexpr float kFlushExposure = 0.2f;
constexpr float kFlashScanSeconds = 0.1f;

const PropertyId kEmissive("_Emissive");

}  // namespace

VP_DESCRIBE(ScanLines) { VP_FIELDS(line, angleOffset, speed, angle); }

VP_DESCRIBE(RazozeScanLines, Component) {
  VP_FIELDS(lineRendererPool, maxLineLength, angleClamp, baseLineWidth, razozeBase, interiorLines,
            selfScan, glowCard, glowCardDist, glowCardFlashTime, hitEnvColor, hitEnvShadowColor,
            scanSFX, scanInPlace);
  VP_OPERATIONS(HardResetLines, Reset);
}

void RazozeScanLines::WhenWoken() { InitScanLines(); }

void RazozeScanLines::WhenEnabled() {
  if (scanSFX) scanSFX->PlayEvent(GetTransform());
}

void RazozeScanLines::WhenDisabled() {
  if (scanSFX) scanSFX->Stop();
}

// Builds one beam for each pooled line renderer, once. It is called from WhenWoken, AfterFrame and
// HardResetLines alike, so the beams exist whichever comes first; the flag keeps the later calls
// from adding duplicates.
void RazozeScanLines::InitScanLines() {
  if (inited) return;
  inited = true;
  const Vec3 origin = GetTransform()->GetPosition();
  for (const Ref<LineRenderer>& line : lineRendererPool) {
    line->SetPosition(0, origin);
    line->widthMultiplier = Random::Range(kMinWidth, kMaxWidth) * baseLineWidth;
    scanLines.push_back({.line = line,
                         .angleOffset = Random::Range(-angleClamp, angleClamp),
                         .speed = kMinSpeed + Random::Range(0.0f, kSpeedSpread),
                         .angle = 0.0f});
  }
}

// The materials are gathered only for a target that is not the player, because a hit on the player
// flashes the card instead. A null target just clears the previous list.
void RazozeScanLines::SetScanTarget(Ref<Transform> target, bool isPlayer) {
  scanTarget = target;
  targetIsPlayer = isPlayer;
  scanTargetMats.clear();
  if (isPlayer || !target) return;
  for (const Ref<MeshRenderer>& mesh : target->FindAllInChildren<MeshRenderer>()) {
    scanTargetMats.push_back(mesh);
  }
}

// Rays are cast in the emitter's own space and only the drawn points pass through here. Without an
// interior transform the point is returned unchanged.
Vec3 RazozeScanLines::ToDrawn(Vec3 point) const {
  if (!interiorLines) return point;
  const Ref<Transform> interior = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  return interior ? interior->TransformPoint(point) : point;
}

void RazozeScanLines::HardResetLines() {
  InitScanLines();
  const Vec3 origin = ToDrawn(GetTransform()->GetPosition());
  for (const ScanLines& beam : scanLines) {
    // Both ends must move: AfterFrame eases the far end from wherever it was, so a stale one would
    // be seen sweeping across the room.
    beam.line->SetPosition(0, origin);
    beam.line->SetPosition(1, origin);
  }
}

void RazozeScanLines::AfterFrame() {
  InitScanLines();
  const Ref<Transform> emitter = GetTransform();
  // With scanInPlace the emitter keeps the position others gave it, though selfScan may still nod
  // it. Without a base neither position nor rotation is touched.
  if (!scanInPlace && razozeBase) emitter->SetPosition(razozeBase->GetPosition());
  if (selfScan && razozeBase) {
    // Swings between -20 and 20 degrees, one way in a second: at 0.25 s PingPong gives 10 and the
    // nod is -10; at 1.25 s it gives 30 and the nod is 10.
    scanDegree = Math::PingPong(Time::Now() * kNodSpeed, kNodRange) - kNodRange / 2.0f;
    emitter->SetRotation(Quat::AngleAxis(scanDegree, razozeBase->GetRight()) *
                         razozeBase->GetRotation());
  } else if (!scanInPlace && razozeBase) {
    emitter->SetRotation(razozeBase->GetRotation());
  }
  const Vec3 origin = emitter->GetPosition();
  // The share of the remaining way covered this frame: 0.2 for a frame of 0.02 s. The clamp stops
  // a frame longer than 0.1 s from overshooting.
  const float blend = Math::Clamp01(kFarEndRate * Time::Delta());
  for (ScanLines& beam : scanLines) {
    // PingPong runs from 0 to twice the clamp, and subtracting the clamp centres it. With a clamp
    // of 25, speed 20 and offset 10, at 3 s the phase is 70, which folds back to 30 and yields a
    // yaw of 5 degrees.
    beam.angle =
        Math::PingPong(beam.speed * Time::Now() + beam.angleOffset, 2.0f * angleClamp) - angleClamp;
    const Vec3 direction = Quat::AngleAxis(beam.angle, Vec3::Up()) * emitter->GetForward();
    const Vec3 farEnd = origin + direction * GetRayDistance(origin, direction);
    beam.line->SetPosition(0, ToDrawn(origin));
    // Only the far end is eased, in drawn space, so a beam glides when its hit distance jumps
    // while its root stays fixed to the emitter.
    beam.line->SetPosition(1, Lerp(beam.line->GetPosition(1), ToDrawn(farEnd), blend));
  }
}

// Returns the hit distance, or maxLineLength on a miss. beamHit is overwritten by each beam, so
// after AfterFrame it holds the last beam's result.
float RazozeScanLines::GetRayDistance(Vec3 origin, Vec3 direction) {
  beamHit =
      Physics::Raycast(Ray(origin, direction), maxLineLength, LayerMask::All(), Triggers::Ignore);
  if (!beamHit) return maxLineLength;
  if (targetIsPlayer) {
    // The player is recognised by a DataBodyLocomotion on the parent of the collider that was hit.
    // The check on flashRoutine keeps further beams from starting a second flash over a running
    // one.
    const Ref<Transform> parent = beamHit.collider->GetTransform()->GetParent();
    if (glowCard && parent && parent->FindComponent<DataBodyLocomotion>() &&
        !ZoExtensions::IsNonNullAndRunningOrPaused(flashRoutine)) {
      flashRoutine = GlobalCoroutineContainer::AddThread(C_Flash(), this);
    }
    return beamHit.distance;
  }
  if (scanTarget && beamHit.GetTransform()->IsChildOf(scanTarget) &&
      !ZoExtensions::IsNonNullAndRunningOrPaused(flashRoutine)) {
    flashScanRoutine = GlobalCoroutineContainer::AddThread(C_FlashScan(), this);
  }
  return beamHit.distance;
}

// Grows the card, shrinks it while the light flushes, then lets the light fade over twice the
// time. That is four times glowCardFlashTime in all, or 0.4 s at the default 0.1. GetRayDistance
// starts it only when glowCard is set.
Routine RazozeScanLines::C_Flash() {
  glowCard->GetSceneObject()->SetActive(true);
  VPRoomManager::GetInstance()->AddPostProcessToStack(
      *this, std::string(kPostProcessName),
      [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
        ApplyLightingFlush(inside, outside);
      },
      kPostProcessOrder);
  addedPostProcessToStack = true;
  // The pose is taken once; the card does not follow the head during the flash.
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    glowCard->SetPosition(head->GetPosition() + head->GetForward() * glowCardDist);
    glowCard->SetRotation(head->GetRotation());
  }
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { glowCard->SetLocalScale(Vec3::Splat(t)); }, glowCardFlashTime);
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        glowCard->SetLocalScale(Vec3::Splat(1.0f - t));
        envLerpT = t;
      },
      glowCardFlashTime);
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { envLerpT = 1.0f - t; }, 2.0f * glowCardFlashTime);
  glowCard->GetSceneObject()->SetActive(false);
  RemoveLightingFlush();
}

Routine RazozeScanLines::C_FlashScan() {
  const Ref<EnvironmentProperties> outside = VPRoomManager::GetInstance()->GetOutsideProps();
  const Color light = outside ? outside->sceneLightColor : Color::White();
  // Colours a material instance for each renderer, so the shared base material stays as it was.
  for (const Ref<Renderer>& renderer : scanTargetMats) {
    if (renderer) {
      VPMaterialManagerExtensions::AssignMaterialInstance(renderer)->SetColor(kEmissive, light);
    }
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFlashScanSeconds, this);
  for (const Ref<Renderer>& renderer : scanTargetMats) {
    // Checked for null again, as a renderer may have gone during the wait.
    if (renderer) VPMaterialManagerExtensions::RevertToBaseMaterial(renderer);
  }
  co_yield Wait::NextFrame();
}

// At the peak, envLerpT = 1, exposure is multiplied by 1.2 and both colours are fully the hit
// colours; at 0 nothing changes. Only the inside properties are altered.
void RazozeScanLines::ApplyLightingFlush(EnvironmentProperties& inside, EnvironmentProperties&) {
  inside.AdjustExposure(1.0f + envLerpT * kFlushExposure);
  inside.sceneLightColor = Lerp(inside.sceneLightColor, hitEnvColor, envLerpT);
  inside.sceneShadowColor = Lerp(inside.sceneShadowColor, hitEnvShadowColor, envLerpT);
}

void RazozeScanLines::RemoveLightingFlush() {
  // The flag lets Reset call this whether or not a flash is under way.
  if (!addedPostProcessToStack) return;
  VPRoomManager::GetInstance()->RemovePostProcessFromStack(*this, kPostProcessName);
  addedPostProcessToStack = false;
}

void RazozeScanLines::Reset() {
  // Both: a flash-scan may outlive the flash that the beams found first.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(flashScanRoutine)) flashScanRoutine.Stop();
  if (ZoExtensions::IsNonNullAndRunningOrPaused(flashRoutine)) flashRoutine.Stop();
  // Stopping C_Flash midway leaves the card at whatever scale it had reached, so it is shrunk to
  // nothing here.
  if (glowCard) glowCard->SetLocalScale(Vec3::Zero());
  RemoveLightingFlush();
}

}  // namespace vp
