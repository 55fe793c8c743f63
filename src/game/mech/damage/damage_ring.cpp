/*
 * Draws hits and low health as marks on a ring by filling an array of vectors for its material.
 * Each frame ages the marks, places the ring and then decides whether it is drawn, which also
 * switches the tint of the outside on or off. AgeHits leaves the summed strength in totalMag, from
 * which the tint callback takes its redness.
 */
#include "game/mech/damage/damage_ring.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

const PropertyId kDamagePoints = "_damagePoints";
constexpr char kTintName[] = "Damage tint";
constexpr int kTintOrder = 999;

constexpr int kHitSlots = 2;
constexpr float kAgePerSecond = 0.3f;
/// A mark is strongest at the age of one over this.
constexpr float kFlashSharpness = 12.0f;
constexpr float kLowHealth = 40.0f;
constexpr float kLowHealthStrength = 10.0f;

}  // namespace

VP_DESCRIBE(DamageRing, Component) {
  VP_FIELDS(damageMat, permaDamageDisplay, followCamera, fDist);
  VP_OPERATIONS(Reset);
}

void DamageRing::WhenWoken() {
  matInst = AssignMaterialInstance(damageMat);
  // The material holds the marks from the start, so that the first hit takes nothing from the heap;
  // the ring is not drawn until then.
  SetSharedVectorArray(matInst, kDamagePoints, damagePoints);
}

void DamageRing::TakeHit(Vec3 position, float magnitude) {
  damageMat->SetEnabled(true);
  const Vec3 direction = GetTransform()->InverseTransformPoint(position).Normalized();
  // The first two slots take turns, so a third hit replaces the first; the last slot is never
  // written here.
  damageHits[damageIdx++ % kHitSlots] = {0.0f, magnitude, direction};
}

void DamageRing::Reset() {
  // Any age past 1 will do, since AgeHits clamps it to 1, which counts as gone. A low health mark
  // is not forgotten and goes on showing.
  for (Hit& hit : damageHits) hit.time = 10.0f;
  EveryFrame();
}

void DamageRing::EveryFrame() {
  const bool hasMarks = AgeHits();
  const bool isShowing = Place() && hasMarks;
  SetTinting(isShowing);
  damageMat->SetEnabled(isShowing);
  if (isShowing) SetSharedVectorArray(matInst, kDamagePoints, damagePoints);
}

bool DamageRing::AgeHits() {
  bool hasMarks = false;
  totalMag = 0.0f;
  for (int slot = 0; slot < kSlots; ++slot) {
    Hit& hit = damageHits[slot];
    float strength = 0.0f;
    if (slot == kHitSlots && permaDamageDisplay) {
      const float health = Duzu9000::i->GetHealth();
      // Health of 40 or more gives 0, 20 gives 5 and 0 gives 10.
      strength = Math::Clamp01(1.0f - health / kLowHealth) * kLowHealthStrength;
      hasMarks |= health < kLowHealth;
    } else {
      hit.time = Math::Min(hit.time + kAgePerSecond * Time::Delta(), 1.0f);
      const float phase = kFlashSharpness * hit.time;
      // Peaks at the full magnitude when the phase is 1, about 0.28 seconds after the hit, and is
      // down to 4 percent halfway through the mark's 3.3 seconds.
      strength = phase * Math::Exp(1.0f - phase) * hit.magnitude;
      hasMarks |= hit.time < 1.0f;
    }
    totalMag += strength;
    const float falloff = strength != 0.0f ? 1.0f / (strength * strength) : Math::kInfinity;
    damagePoints[slot] = Vec4(hit.point, falloff);
  }
  return hasMarks;
}

bool DamageRing::Place() {
  const Ref<BaseMindBodyTransitioner> transitioner = VPGlobals::GetMech()->transitioner;
  const bool isPossessing = transitioner && transitioner->GetBodyModeLerp() == 1.0f;
  if (followCamera && isPossessing) {
    VPCameraAccess& camera = VPGlobals::GetCameraAccess();
    GetTransform()->SetPosition(camera.GetPosition() + camera.GetForward() * fDist);
    GetTransform()->LookAt(camera.GetPosition());
  }
  // A ring that follows the camera shows in full possession, any other in every remaining state,
  // including mid-transition and with no transitioner.
  return followCamera == isPossessing;
}

void DamageRing::SetTinting(bool on) {
  // Acts on changes only. Without a room manager the flag stays as it was, so the next frame tries
  // again.
  const Ref<VPRoomManager> rooms = on != addedPostProcess ? VPRoomManager::GetInstance() : nullptr;
  if (!rooms) return;
  addedPostProcess = on;
  if (!on) {
    rooms->RemovePostProcessFromStack(*this, kTintName);
    return;
  }
  const auto tint = [this](EnvironmentProperties&, EnvironmentProperties& outside) {
    const float redness = Math::Clamp01(totalMag * 0.1f) * 0.4f;
    outside.ApplyTint(Lerp(Color::White(), Color::Red() * 0.5f, redness));
  };
  rooms->AddPostProcessToStack(*this, kTintName, tint, kTintOrder);
}

}  // namespace vp
