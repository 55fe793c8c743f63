/*
 * Carries swallowed objects between the bag and the mouth and fires them back into the world.
 * hoseList runs from the bag end at its front to the mouth at its back: objects from the bag go in
 * at the front, slurped ones at the back. In a physics step FeedHoseFromBag comes first, then
 * MoveHose, which shifts the entries by one shared amount and hands those that pass an end to
 * inBag or to Shoot. Positive _blowForce drives the hose toward the mouth, negative toward the
 * bag.
 */
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/debris/debris.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/framework/chopped_cone.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

constexpr float bagGrabSpacing = 0.3f;  // seconds
constexpr float ejectOutTime = 0.15f;
constexpr float shootImpulse = 40.0f;  // m/s for a light object

constexpr float kHoseSpeed = 2.0f;
// Up to this much power the trigger counts as at rest: the hose stands still when set to suck and
// creeps toward the mouth when set to blow.
constexpr float kHoseDrivingPower = 0.25f;
constexpr float kShootingPower = 0.025f;
constexpr float kCreepFactor = 3.0f;
// Just short of 1, past which MoveHose takes an entry to have reached the bag.
constexpr float kJustOutOfBag = 0.99f;
constexpr float kSpitPulseTime = 0.2f;
constexpr size_t kMaxBulges = 10;  // that the hose's shader can show
/// Below this share of possession, the arm is steered by lever and its shots get help.
constexpr float kAimAssistLimit = 0.9f;

}  // namespace

float ShopVacTool::GetHoseSpeed() { return kHoseSpeed / GetPace(); }

float ShopVacTool::GetTimeIndependentBagGrabSpacing() { return GetPace() * bagGrabSpacing; }

// Leaves isInside, the parent and the state of the body as they are.
void ShopVacTool::RemoveObjectFromAllLists(VPObject& obj) {
  std::erase_if(hoseList, [&](const HoseObject& entry) { return entry.obj == &obj; });
  std::erase(inBag, &obj);
  std::erase(inAreaOfInfluence, &obj);
  obj.inVacOrVacHose = false;
}

// Takes the Ref by value, since a reference to inBag.front() would point into the very container
// that the erase shifts.
void ShopVacTool::MoveFromBagIntoHose(Ref<VPObject> fromBag) {
  hoseList.insert(hoseList.begin(), {kJustOutOfBag, fromBag});
  std::erase(inBag, fromBag);
}

// The timer keeps running while the bag is empty and restarts only when an object is fed, so after
// a long wait the next one goes in at once.
void ShopVacTool::FeedHoseFromBag() {
  bagTimer += Time::Delta();
  if (bagTimer <= GetTimeIndependentBagGrabSpacing() || inBag.empty()) return;
  bagTimer = 0.0f;
  MoveFromBagIntoHose(inBag.front());
}

void ShopVacTool::MoveHose() {
  const bool isDriven = Math::Abs(_blowForce) > kHoseDrivingPower;
  if (!isDriven && IsVaccumingIn()) return;
  // Places fall toward the mouth, hence the minus: at full blow, normal time and a step of 0.02 s
  // the move is -0.04, so an object from the bag needs 25 steps.
  const float delta = isDriven ? -Time::Delta() * GetHoseSpeed() * _blowForce : CreepTowardMouth();

  // A shot object's hooks may take entries off the list.
  for (size_t i = hoseList.size(); i-- > 0;) {
    if (i >= hoseList.size()) continue;
    hoseList[i].hoseLerp += delta;
    const auto [place, obj] = hoseList[i];
    const bool leavesMouth = place < 0.0f && _blowForce > kShootingPower;
    const bool reachesBag = place > 1.0f && _blowForce < 0.0f;
    if (!leavesMouth && !reachesBag) continue;
    hoseList.erase(hoseList.begin() + i);
    if (reachesBag) {
      inBag.insert(inBag.begin(), obj);
    } else if (obj) {
      Shoot(*obj);
    }
  }
  RefreshHoseRope();
}

/// Loads the hose while the trigger rests, and answers the move that stops the foremost object at
/// the mouth.
float ShopVacTool::CreepTowardMouth() {
  const float foremost =
      hoseList.empty() ? 0.0f : std::ranges::min(hoseList, {}, &HoseObject::hoseLerp).hoseLerp;
  // A second object is loaded only when the first has come past the middle, so a resting hose
  // holds one at the mouth and one behind it.
  const bool hasRoom = hoseList.size() <= 1 && foremost < 0.5f;
  if (hasRoom && !inBag.empty()) MoveFromBagIntoHose(inBag.front());
  // The move is cut to the distance left: with the foremost at 0.03 and a step of 0.12 it is
  // -0.03, which lands on 0 and not below, so creeping alone shoots nothing.
  return Math::Max(-kCreepFactor * Time::Delta() * GetHoseSpeed(), -foremost);
}

void ShopVacTool::RefreshHoseRope() {
  static const PropertyId placesId("_hoseObjects");
  static const PropertyId countId("_numHoseObjects");
  const Ref<Material> rope = hoseSplineMesh ? hoseSplineMesh->MaterialInstance : nullptr;
  if (!rope) return;
  std::array<float, kMaxBulges> places{};
  for (size_t i = 0; i < Math::Min(places.size(), hoseList.size()); ++i) {
    places[i] = hoseList[i].hoseLerp;
  }
  VPMaterialManagerExtensions::SetSharedFloatArray(rope, placesId, places);
  VPMaterialManagerExtensions::SetSharedInt(rope, countId, static_cast<int>(hoseList.size()));
}

// Going outside, the body becomes dynamic and the object active again, both of which C_Slurp had
// ended. Going inside changes just gravity and parent.
void ShopVacTool::TransitionFromHoseToWorld(VPObject& obj, bool outside) {
  Transform& carried = *obj.GetVacTransform();
  obj.rb->SetUseGravity(outside);
  if (!outside) {
    carried.SetParent(interiorParent, Keep::LocalPose);
    return;
  }

  const Ref<VPSceneRoot> level = VPSceneManager::lastActivatedSceneRoot;
  const Ref<Transform> parent = obj.debris ? GlobalDebrisPool::Find()->spitOutDebrisHolder
                                : level    ? level->GetDynamicSpawnRoot()
                                           : exteriorParent;
  carried.SetParent(parent, Keep::LocalPose);
  const float size =
      obj.renderers.empty() ? 0.0f : obj.renderers[0]->GetBounds().GetSize().Length();
  // Bigger objects start further out: a diagonal of 2 puts the object 0.6 ahead of the mouth.
  carried.SetPosition(vacMouth->GetPosition() +
                      vacMouth->GetForward() * Math::Clamp(0.3f * size, 0.1f, 1.5f));
  obj.rb->SetKinematic(false);
  obj.GetSceneObject()->SetActive(true);
}

void ShopVacTool::Shoot(VPObject& obj) {
  TransitionFromHoseToWorld(obj, true);
  GlobalCoroutineContainer::AddThread(C_SpitHaptics(), this);
  eatSFX->PlayOnSelf();

  Vec3 direction = vacMouth->GetForward();
  if (VPGlobals::GetMech()->transitioner->GetBodyModeLerp() < kAimAssistLimit) {
    direction = AimAtEnemy(vacMouth->GetPosition(), direction);
  }
  // Mass 10 or less leaves at the full 40 m/s, mass 15 at about 27, and 20 or more at 20.
  const float heaviness = Math::Clamp(obj.rb->GetMass() * 0.1f, 1.0f, 2.0f);
  obj.rb->SetVelocity(direction * shootImpulse / heaviness / GetPace());

  workingShaderPower += 0.5f;
  workingShaderRange += 0.4f;
  _ejectFX->Play();
  _puffFX->Play();
  GlobalCoroutineContainer::AddThread(C_GrowBack(obj), this);

  bool usedHint = false;
  obj.OnRegurgitate(RegurgitationDestination::OuterWorld, Vec3::Zero(), usedHint);
  OnRegurgitateObject.Raise(obj);
}

/// Toward the nearest enemy in the cone, with lead and lift; `direction` when there is none.
Vec3 ShopVacTool::AimAtEnemy(Vec3 origin, Vec3 direction) {
  constexpr float kStartRadius = 0.3f;
  constexpr float kEndRadius = 6.0f;
  constexpr float kRange = 30.0f;

  // Starts one radius back, so the front of the sphere begins at the origin. The sweep is far
  // wider than the cone near the mouth, so each hit must still pass InCone.
  const int found = Physics::SphereCastAll(
      Ray(origin - direction * kEndRadius, direction), kEndRadius, _hitInfos, kRange - kEndRadius,
      LayerMask::Of(GameLayers::kExteriorDynamic), Triggers::Ignore);
  const ChoppedCone cone(origin, direction, kStartRadius, kEndRadius, kRange);
  RayHit nearest;
  Vec3 enemyVelocity;
  for (const RayHit& hit : std::span(_hitInfos).first(found)) {
    if (hit.distance == 0.0f) continue;  // the sweep began in it, so the hit has no point
    if (!cone.InCone(hit.point) || (nearest && hit.distance >= nearest.distance)) continue;
    if (const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(hit.collider)) {
      nearest = hit;
      enemyVelocity = enemy->GetVelocity();
    }
  }
  if (!nearest) return direction;

  // A hit at 15 m gives a lead of 0.5 s, so an enemy moving at 4 m/s is aimed at 2 m ahead. A
  // horizontal 17 m gives a lift of 0.5, which raises the aim by 0.5 m.
  const float lead = Math::Clamp01(nearest.distance / kRange);
  const float lift = Math::Clamp01(((nearest.point - origin).XZ().Length() - 2.0f) / kRange);
  const Vec3 aimPoint = nearest.point + enemyVelocity * lead + Vec3::Up() * 2.0f * lift * lift;
  return (aimPoint - origin).Normalized();
}

Routine ShopVacTool::C_SpitHaptics() {
  for (float elapsed = 0.0f; elapsed < kSpitPulseTime; elapsed += Time::Delta()) {
    VacHaptic((Math::Cos(elapsed / kSpitPulseTime * Math::kPi) + 1.0f) / 2.0f);
    co_yield Wait::NextFrame();
  }
}

Routine ShopVacTool::C_GrowBack(Ref<VPObject> obj) {
  obj->AddVacuumRequester(this);
  obj->UpdateVacValues(vacMouth->GetPosition(), shaderPower * 2.0f, shaderRange * 2.0f, 1.0f);
  const Ref<Transform> shape = obj->GetTransform();
  const Vec3 fullScale = shape->GetLocalScale();
  for (float elapsed = 0.0f; elapsed < ejectOutTime;) {
    elapsed += Time::Delta();
    const float progress = elapsed / ejectOutTime;
    // Grows from half size, slowly at first: halfway through the time, the scale is 0.625 of the
    // full one.
    shape->SetLocalScale(Lerp(fullScale / 2.0f, fullScale, progress * progress));
    co_yield Wait::NextFrame();
    if (!obj) co_return;
  }
  // The last step seldom lands on a progress of exactly 1, so the scale is set outright.
  shape->SetLocalScale(fullScale);
  obj->UpdateVacValues(vacMouth->GetPosition(), workingShaderPower, workingShaderRange, 0.0f);
  obj->RemoveVacuumRequester(this);
}

}  // namespace vp
