/*
 * Takes one piece of hedge from whole through pulled, breaking and gone, and back to whole. A long
 * pull, a glove hit, a lazer explosion and the shop-vac all lead to StartEffect, which asks the
 * HedgeChunkComputeManager first and swaps the static look for dynamic leaves only when it
 * accepts. The effect's end comes back through OnRemovedFromComputeManager, which switches the
 * object off or, after a regrow, resets it. SetIsIntact passes breaks and repairs on to the area
 * and the neighbours, whose surfaces depend on them. Pulls, retracts and impacts write
 * _displacedPosWS, which GetDisplacement turns into an offset from the rest place.
 */
#include "game/chapters/topiary/hedges/hedge_chunk.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/hedges/hedge_chunk_area.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/authoring_data.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

using Behaviors = HedgeChunkComputeManager::Behaviors;

constexpr float kRetractTime = 0.35f;
// Progress per second, picked at random for each chunk: 1.2 takes about 0.83 s to reach the mouth
// and 1.4 about 0.71 s.
constexpr float kMinVacSpeed = 1.2f;
constexpr float kMaxVacSpeed = 1.4f;
constexpr float kChunkMass = 0.5f;
constexpr float kChunkDrag = 0.125f;
/// The pull's reach is this plus as much again, by the chunk's volume.
constexpr float kBaseReach = 2.0f;
// The high power keeps the chunk nearly still until the hand is close to the full reach.
constexpr float kEasePower = 10.0f;
constexpr float kPullFollow = 1.0f / 16.0f;
constexpr float kPullTurn = 0.25f;
// The blast.
constexpr float kBlastBackOffset = 0.7f;
constexpr float kBlastFalloff = 14.0f;
constexpr float kNearConeDistance = 1.5f;
// Cone limits are cosines: 0.5 is a half-angle of 60 degrees, 0.85 about 32 degrees, so the blast
// is wide up close and narrow further out.
constexpr float kNearConeLimit = 0.5f;
constexpr float kFarConeLimit = 0.85f;
constexpr float kSmallEnemyReach = 3.0f;
constexpr float kLarvaDamage = 1.0f;
constexpr float kSnailDamage = 2.0f;

void Show(const Ref<SceneObject>& object, bool active) {
  if (object) ZoExtensions::SetActiveGentle(*object, active);
}

void Show(const Ref<MeshRenderer>& renderer, bool active) {
  if (renderer) ZoExtensions::SetActiveGentle(*renderer->GetSceneObject(), active);
}

Ref<ShopVacTool> MechVac() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->vacuumTool : nullptr;
}

template <class T>
bool ListOnce(std::vector<Ref<T>>& list, const Ref<T>& item) {
  if (std::ranges::find(list, item) != list.end()) return false;
  list.push_back(item);
  return true;
}

}  // namespace

VP_DESCRIBE(HedgeChunk::DynamicLeafInfo) { VP_FIELDS(Position, Scale, Rot, Transform); }

VP_DESCRIBE(HedgeChunk, VPObjectBehavior) {
  VP_FIELDS(ChunkIndex, OuterSurfaceRoot, OuterSurface, OuterSurfaceStaticLeafRoot, FullSurfaceRoot,
            FullSurface, FullSurfaceStaticLeafRoot, ColliderRoot, DynamicLeafRoot,
            DynamicLeafRenderer, ParentArea, AdjacentChunks, OuterSurfaceArea, TotalSurfaceArea,
            TotalVolume, SurfaceToVolumeRatio, NLeaves, OuterVerts, OuterTris, CompleteVerts,
            CompleteTris, OuterSurfVertCount, FullSurfVertCount, MaxOuterLeafVertCount,
            MaxFullLeafVertCount, verts, uvs, tris, outerSurfTris, cumulativeAreaPerTriStart,
            LeafGenSettings, dynamicLeafInfo);
  VP_OPERATIONS(Dissolve, VacuumScatter, ImpactDissolve, RegurgitateDissolve, Regrow, SetUpForSnail,
                SetSurfaceVisibility, UnDissolve, OnDoReset);
  VP_READOUT("isIntact", self.isIntact);
  VP_READOUT("dissolved", self.dissolved);
  VP_READOUT("isRegrowing", self.isRegrowing);
}

// 12 bytes of Position, 4 of Scale, 16 of Rot and 64 of Transform make 96. A new or padded field
// would break the match with the leaf buffer.
static_assert(sizeof(HedgeChunk::DynamicLeafInfo) == HedgeChunk::DynamicLeafInfo::SizeInBuffer);

HedgeChunk::DynamicLeafInfo HedgeChunk::DynamicLeafInfo::Make(Vec3 position, Quat rotation,
                                                              float scale, bool isStaticLeaf) {
  DynamicLeafInfo leaf;
  leaf.Position = position;
  // The sign carries the static or extra mark, and Transform is built from the signed value: an
  // extra leaf of scale 0.2 is stored as -0.2 on all three axes.
  leaf.Scale = isStaticLeaf ? scale : -scale;
  leaf.Rot = rotation;
  leaf.Transform = Mat4::TRS(position, rotation, Vec3::One() * leaf.Scale);
  return leaf;
}

// Rest pose, intact flag and surfaces.

Vec3 HedgeChunk::InitialPosWS() const {
  const Ref<Transform> parent = GetTransform()->GetParent();
  return parent ? parent->TransformPoint(DefaultLocalTransform.position)
                : DefaultLocalTransform.position;
}

Quat HedgeChunk::RestRotationWS() const {
  const Ref<Transform> parent = GetTransform()->GetParent();
  return parent ? parent->GetRotation() * DefaultLocalTransform.rotation
                : DefaultLocalTransform.rotation;
}

// Without a parent the local answer is the world one. Otherwise the point goes through the
// parent's inverse transform, so its rotation and scale count too.
Vec3 HedgeChunk::GetDisplacement(bool worldSpace) const {
  const Ref<Transform> parent = GetTransform()->GetParent();
  if (worldSpace || !parent) return _displacedPosWS - InitialPosWS();
  return parent->InverseTransformPoint(_displacedPosWS) - DefaultLocalTransform.position;
}

bool HedgeChunk::InnerSurfacesVisible() const {
  return FullSurfaceRoot && FullSurfaceRoot->IsActiveInHierarchy();
}

// The flag must be stored first, because the area and the neighbours read it back while they
// refresh. On a repair the neighbours are not forced: one that still touches another broken chunk
// keeps its inner surface open.
void HedgeChunk::SetIsIntact(bool intact) {
  isIntact = intact;
  if (ParentArea) ParentArea->RefreshIntact(!intact);
  RefreshInnerSurfaceVisibility(!intact);
  for (const Ref<HedgeChunk>& adjacent : AdjacentChunks) {
    if (adjacent) adjacent->RefreshInnerSurfaceVisibility(!intact);
  }
}

void HedgeChunk::RefreshInnerSurfaceVisibility(bool forceVisible) {
  const bool neighbourBroken = std::ranges::any_of(
      AdjacentChunks, [](const Ref<HedgeChunk>& chunk) { return chunk && !chunk->isIntact; });
  const bool wanted = forceVisible || neighbourBroken || IsSingleChunk();
  // Nothing is touched when the full surface is already as wanted. On a change, a surface chunk
  // swaps its outer shell for the closed surface or back, so the two do not overlap.
  if (!FullSurfaceRoot || FullSurfaceRoot->IsActiveSelf() == wanted) return;
  FullSurfaceRoot->SetActive(wanted);
  if (IsSurfaceChunk()) OuterSurfaceRoot->SetActive(!wanted);
}

// The wish is remembered even while the chunk is dissolved, when its full surface stays hidden, so
// that UnDissolve and OnDoReset can restore the right look later.
void HedgeChunk::SetSurfaceVisibility(bool visible) {
  surfacesVisible = visible;
  Show(FullSurface, visible && !dissolved);
  if (IsSurfaceChunk()) Show(OuterSurface, visible);
}

// Restores the look only. The intact flag, the colliders and the grab flags keep their values, and
// the compute manager is not told.
void HedgeChunk::UnDissolve() {
  dissolved = false;
  TransformChangedResetterExtensions::ResetHasChanged(GetTransform());
  Show(DynamicLeafRoot, false);
  Show(FullSurface, surfacesVisible);
  Show(FullSurfaceStaticLeafRoot, true);
  Show(FullSurfaceRoot, true);
  Show(OuterSurfaceRoot, false);
}

// Waking.

void HedgeChunk::OnAwake(VPObject& baseObject) {
  VPObjectBehavior::OnAwake(baseObject);
  // The rest pose has to be read before InitialPosWS is called below, since that is computed from
  // it. The displacement therefore starts at zero.
  DefaultLocalTransform.position = GetTransform()->GetLocalPosition();
  DefaultLocalTransform.rotation = GetTransform()->GetLocalRotation();
  baseObject.isConsumable = false;
  baseObject.culledAsLargeObject = true;
  _displacedPosWS = InitialPosWS();
}

void HedgeChunk::OnStart() {
  VPObjectBehavior::OnStart();
  baseObj->isDetachable = false;
  if (baseObj->rb) {
    baseObj->rb->SetMass(kChunkMass);
    baseObj->rb->SetDrag(kChunkDrag);
  }
  if (DynamicLeafRenderer) {
    DynamicMaterial = VPMaterialManagerExtensions::AssignMaterialInstance(DynamicLeafRenderer, 0);
    if (DynamicMaterial) {
      DynamicMaterial->SetName(GetSceneObject()->GetName() + "_DynamicLeaf");
      // This is the same feature that GetFeatureCombinations requests, so the two must change
      // together.
      VPMaterialManagerExtensions::EnableSharedFeatures(DynamicMaterial,
                                                        VPShaderFeatures::ComputeLeaf);
    }
  }
}

// The pull.

void HedgeChunk::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  // A retract still running would go on writing the pose against the pull. The chunk counts as
  // broken from the grab on, which opens the surfaces around it before it moves.
  retractRoutine.StopIfActive();
  SetIsIntact(false);
  needsStartGrabberInfo = true;
}

void HedgeChunk::OnGrabFixedUpdate() {
  VPObjectBehavior::OnGrabFixedUpdate();
  if (baseObj->grabbers.empty() || !baseObj->grabbers.front()) return;
  const VPTransform anchor = baseObj->grabbers.front()->GetGrabAnchor();
  // The hand's starting pose is taken in the first physics step of the grab, so the pull is
  // measured from there and starts at zero.
  if (std::exchange(needsStartGrabberInfo, false)) {
    grabberStartPos = anchor.position;
    grabberStartRot = anchor.rotation;
  }
  const Vec3 delta = anchor.position - grabberStartPos;
  const Quat turn = anchor.rotation * grabberStartRot.Inverse();
  // Reach runs from 2, for a tiny volume, to 4, once volume times scale gets to 1.
  const float reach =
      kBaseReach + kBaseReach * Math::Clamp01(TotalVolume * GetTransform()->GetLossyScale().x);
  // With a reach of 3 and the hand 2.7 away, the squared ratio is 0.81 and the ease about 0.12, so
  // the chunk moves only about 0.02. At the full 3 the ease is 1 and it moves 3/16, or 0.19.
  const float ease = std::pow(Math::Clamp01(delta.LengthSquared() / (reach * reach)), kEasePower);
  const Vec3 position = InitialPosWS() + delta * ease * kPullFollow;
  // The hand's turn is a world-space rotation, so it is applied on the left of the rest rotation.
  // At full ease the chunk follows a quarter of it.
  const Quat rotation = Slerp(Quat::Identity(), turn, ease * kPullTurn) * RestRotationWS();
  if (baseObj->rb) {
    baseObj->rb->MovePosition(position);
    baseObj->rb->MoveRotation(rotation);
  } else {
    GetTransform()->SetPosition(position);
    GetTransform()->SetRotation(rotation);
  }
  _displacedPosWS = position;
  // Inside the reach the ease is below 1 and the product cannot exceed it. Past the reach the ease
  // is clamped to 1, so the chunk dissolves as soon as the hand is further away than that. If the
  // manager refuses, the next physics step tries again.
  if (delta.Length() * ease > reach) Dissolve();
}

void HedgeChunk::OnGrabRelease(IGrabber& releasingGrabber) {
  VPObjectBehavior::OnGrabRelease(releasingGrabber);
  // StartEffect sets this flag before it drops the chunk, so a release during an effect starts no
  // retract.
  if (dissolved) return;
  retractRoutine.StopIfActive();
  retractRoutine = GlobalCoroutineContainer::AddThread(C_Retract(), this);
}

Routine HedgeChunk::C_Retract() {
  const Ref<Transform> t = GetTransform();
  const Vec3 fromPosition = t->GetLocalPosition();
  const Quat fromRotation = t->GetLocalRotation();
  float elapsed = 0.0f;
  while (true) {
    const float progress = Math::Clamp01(elapsed / kRetractTime);
    // Ease-out: half the time, 0.175 s, already covers three quarters of the way back.
    const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
    t->SetLocalPose(Lerp(fromPosition, DefaultLocalTransform.position, eased),
                    Slerp(fromRotation, DefaultLocalTransform.rotation, eased));
    _displacedPosWS = t->GetPosition();
    // Tested after the pose is written, so the last pass lands exactly on the rest pose, with
    // progress clamped to 1, before the chunk is declared intact.
    if (elapsed >= kRetractTime) break;
    co_yield Wait::NextFrame();
    elapsed += Time::Delta();
  }
  SetIsIntact(true);
}

// Effects.

bool HedgeChunk::StartEffect(Behaviors behavior) {
  const Ref<HedgeChunkComputeManager> manager = HedgeChunkComputeManager::Instance;
  // Without a manager no leaf can move, so the chunk stays as it is.
  if (!manager || manager->AddActiveChunk(*this, behavior) < 0) return false;

  // A finished effect leaves the object inactive, so a regrow has to switch it on again before its
  // leaves can show.
  if (behavior == Behaviors::Regrow) {
    isRegrowing = true;
    if (!GetSceneObject()->IsActiveSelf()) GetSceneObject()->SetActive(true);
  }
  // Must come before SetIsIntact: breaking the area's first chunk makes the area show every
  // chunk's surfaces, and this flag keeps the full surface of this one hidden.
  dissolved = true;
  if (behavior == Behaviors::Vacuum) {
    SetIsIntact(false);
    Show(ColliderRoot, false);
  } else {
    Show(ColliderRoot, false);
    SetIsIntact(false);
  }
  Show(FullSurfaceStaticLeafRoot, false);
  Show(DynamicLeafRoot, true);
  Show(FullSurface, false);
  // A vacuumed chunk skips the rest: it is neither made kinematic, dropped nor made ungrabbable
  // here. AttemptVac removes its enemies itself.
  if (behavior == Behaviors::Vacuum) return true;

  if (baseObj->rb) baseObj->rb->SetKinematic(true);
  if (baseObj->isGrabbed) baseObj->DropMe();
  baseObj->RemoveAllEnemies(behavior != Behaviors::Regrow);
  baseObj->ungrabbable = true;
  return true;
}

bool HedgeChunk::Dissolve() { return StartEffect(Behaviors::Dissolve); }
bool HedgeChunk::VacuumScatter() { return StartEffect(Behaviors::Vacuum); }
bool HedgeChunk::ImpactDissolve() { return StartEffect(Behaviors::Impact); }
bool HedgeChunk::RegurgitateDissolve() { return StartEffect(Behaviors::Regurgitate); }
bool HedgeChunk::Regrow() { return StartEffect(Behaviors::Regrow); }

void HedgeChunk::OnRemovedFromComputeManager(Behaviors behavior) {
  if (behavior != Behaviors::Regrow) {
    GetSceneObject()->SetActive(false);
    return;
  }
  // Set before the reset, which may turn it off again: if this was the area's last broken chunk,
  // the combined shell takes over and the chunks' own surfaces are hidden.
  surfacesVisible = true;
  OnDoReset();
  baseObj->isConsumable = true;
  baseObj->ungrabbable = false;
  Show(ColliderRoot, true);
  isRegrowing = false;
  SetIsIntact(true);
}

void HedgeChunk::OnDoReset() {
  // A reset chunk is whole at once: the effect it was playing is dropped without its ending.
  if (const Ref<HedgeChunkComputeManager> manager = HedgeChunkComputeManager::Instance) {
    manager->WithdrawChunk(*this);
  }
  // Otherwise the routine would run on and feed the restored chunk to the shop-vac.
  vacRoutine.StopIfActive();
  // Comes before the surfaces are shown, because the area may change surfacesVisible during this
  // call.
  SetIsIntact(true);
  ZoExtensions::SetActiveGentle(*GetSceneObject(), true);
  Show(DynamicLeafRoot, false);
  Show(FullSurface, surfacesVisible);
  Show(FullSurfaceStaticLeafRoot, true);
  Show(FullSurfaceRoot, IsSingleChunk());
  if (IsSurfaceChunk()) Show(OuterSurfaceRoot, true);
  Show(ColliderRoot, true);
  GetTransform()->SetLocalPose(DefaultLocalTransform.position, DefaultLocalTransform.rotation);
  TransformChangedResetterExtensions::ResetHasChanged(GetTransform());
  if (const Ref<VPObject> object = GetBaseObjSafe()) object->ungrabbable = false;
  dissolved = false;
}

// Sets the same flags as the end of a regrow, but leaves the pose and the dissolved flag as they
// are.
void HedgeChunk::SetUpForSnail() {
  if (const Ref<VPObject> object = GetBaseObjSafe()) {
    object->isConsumable = true;
    object->ungrabbable = false;
  }
  Show(ColliderRoot, true);
  isRegrowing = false;
  SetIsIntact(true);
}

// The shop-vac.

void HedgeChunk::AttemptVac(ShopVacTool& tool) {
  // A chunk already playing an effect is not started again, and a refusal by the manager leaves
  // lastVacTime unchanged.
  if (dissolved || !VacuumScatter()) return;
  baseObj->RemoveAllEnemies(true);
  vacSpeed = Random::Range(kMinVacSpeed, kMaxVacSpeed);
  vacProgress = 0.0f;
  easedHoseWorldPos = tool.vacMouth->GetPosition();
  vacHosePos = GetTransform()->InverseTransformPoint(easedHoseWorldPos);
  vacRoutine.StopIfActive();
  vacRoutine = GlobalCoroutineContainer::AddThread(C_Vacuum(), this);
  lastVacTime = Time::Now();
}

Routine HedgeChunk::C_Vacuum() {
  while (vacProgress < 1.0f) {
    const float dt = Time::Delta();
    vacProgress = std::clamp(vacProgress + dt * vacSpeed, -1.0f, 1.0f);
    if (const Ref<ShopVacTool> vac = MechVac()) {
      // The hose point trails the mouth loosely at first and tightens near the end: at 60 frames
      // per second it closes about 3% of the gap per frame at the start and 17% at full progress.
      // Without a tool it stays where it was.
      const float follow = dt * (8.0f * Math::Clamp01(vacProgress) + 2.0f);
      easedHoseWorldPos = Lerp(easedHoseWorldPos, vac->vacMouth->GetPosition(), follow);
    }
    // Converted anew in each frame, since the chunk itself may have moved or turned.
    vacHosePos = GetTransform()->InverseTransformPoint(easedHoseWorldPos);
    co_yield Wait::NextFrame();
  }
  // Full progress stays readable for one more frame before the tool eats the chunk.
  co_yield Wait::NextFrame();
  if (const Ref<ShopVacTool> vac = MechVac()) vac->ForceEatObject(*baseObj);
  vacRoutine = {};
}

void HedgeChunk::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  if (!GetSceneObject()->IsActiveInHierarchy()) return;
  if (const Ref<HedgeChunkComputeManager> manager = HedgeChunkComputeManager::Instance) {
    manager->ForceRemoveChunk(*this);
  }
}

void HedgeChunk::OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint, bool& hintUsed) {
  VPObjectBehavior::OnRegurgitate(dest, positionHint, hintUsed);
  if (const Ref<ShopVacTool> vac = MechVac()) {
    // Stored in the chunk's own space, and before the effect starts, so the effect can read the
    // direction from its beginning.
    vacForward = GetTransform()->InverseTransformDirection(vac->vacMouth->GetForward());
  }
  ShotgunBlast();
  RegurgitateDissolve();
}

void HedgeChunk::ShotgunBlast() {
  affectedRigidBodies.clear();
  affectedEnemies.clear();
  affectedObjects.clear();
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->vacuumTool) return;
  const Ref<Transform> mouth = mech->vacuumTool->vacMouth;
  const Vec3 origin = mouth->GetPosition();
  const Vec3 d = mouth->GetForward();
  // The cone's tip sits 0.7 behind the mouth, so things right beside the mouth still count. A
  // point 0.7 to the side, level with the mouth, gives a cosine of 0.71 and passes the near limit;
  // measured from the mouth itself it would give 0.
  const Vec3 back = origin - d * kBlastBackOffset;
  const int count =
      Physics::SphereCastAll(Ray(origin, d), sphereCastRadius, results, sphereCastRange,
                             LayerMask(spherecastMask), Triggers::Ignore);
  for (int index = 0; index < count; ++index) {
    const RayHit& hit = results[index];
    const Ref<RigidBody> body = hit.GetBody();
    if (!body) continue;
    const float limit = hit.distance < kNearConeDistance ? kNearConeLimit : kFarConeLimit;
    const Vec3 bodyCentre = body->GetPosition();
    // Either the touched point or the body's position is enough, so a large body whose middle lies
    // outside the cone is still hit.
    const bool inCone = Dot(d, (hit.point - back).Normalized()) >= limit ||
                        Dot(d, (bodyCentre - back).Normalized()) >= limit;
    if (!inCone) continue;

    const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(hit.collider);
    // An enemy with several colliders is damaged at most once per blast.
    if (enemy && ListOnce(affectedEnemies, enemy)) {
      const float damage =
          std::max(1.0f, Math::Lerp(hitDamageMax, 0.0f, std::sqrt(hit.distance / kBlastFalloff)));
      const bool nearby = hit.distance < kSmallEnemyReach;
      // Larvae and topiary snails take a fixed amount within 3 units and nothing beyond, whatever
      // the falloff says.
      if (enemy.As<EnemyLarvaeBrain>()) {
        if (nearby) enemy->TakeDamage(kLarvaDamage, mech->eyeCenter);
      } else if (enemy.As<EnemyTopiarySnailBrain>()) {
        if (nearby) enemy->TakeDamage(kSnailDamage, mech->eyeCenter);
      } else {
        enemy->TakeDamage(damage, mech->eyeCenter);
      }
    }

    const Ref<VPObject> object = body->FindComponent<VPObject>();
    if (object && ListOnce(affectedObjects, object)) {
      const Vec3 closest = object->GetClosestPointOnColliders(origin);
      // Linear falloff from the nearest collider point: 70 at the mouth, 35 at 7 units. Applied at
      // that point, the impulse can also spin the body.
      const float push =
          Math::Lerp(pushbackForceMax, 0.0f, Distance(closest, origin) / kBlastFalloff);
      body->AddForceAtPoint((closest - origin).Normalized() * push, closest, ForceKind::Impulse);
    } else if (ListOnce(affectedRigidBodies, body)) {
      const float push = Math::Lerp(pushbackForceMax, 0.0f, hit.distance / kBlastFalloff);
      body->AddForce((bodyCentre - origin).Normalized() * push, ForceKind::Impulse);
    }
  }
}

// Impacts and culling.

void HedgeChunk::OnCollisionEntered(const Collision& collision) {
  VPObjectBehavior::OnCollisionEntered(collision);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  const Ref<PlugGun> glove = mech->ColliderToTool<PlugGun>(collision.collider);
  // The effect is tried last, so only a firing glove can start it.
  if (glove && glove->IsFiring() && ImpactDissolve()) {
    // Stores the impact as a displacement: a relative velocity of 6 along z makes GetDisplacement
    // answer 6 along z in world space. It is written only once the effect has started.
    _displacedPosWS = InitialPosWS() + collision.relativeVelocity;
  }
}

bool HedgeChunk::OnLazerExplode(Vec3 relativeVelocity) {
  if (!ImpactDissolve()) return false;
  _displacedPosWS = InitialPosWS() + relativeVelocity;
  return true;
}

bool HedgeChunk::OnRoomCulledChange() {
  if (ParentArea) ParentArea->OnObjectRoomCullChange();
  return VPObjectBehavior::OnRoomCulledChange();
}

std::vector<Ref<Renderer>> HedgeChunk::GetRenderers(int /*group*/) { return {DynamicLeafRenderer}; }

std::vector<VPFeatureCombination> HedgeChunk::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::ComputeLeaf)};
}

}  // namespace vp
