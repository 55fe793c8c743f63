/*
 * Keeps a cloud of falling platforms alive around the mech as it climbs. All bodies are copied
 * once at the start; after that, live platforms pair a record, which holds motion, life and
 * material group, with a body from a separate pool, and both go back when the platform dies. Each
 * physics step first finds out where the mech is and which platform it stands on or is pulled to,
 * then tops up each template to the number its density curve asks for, and finally moves, fades
 * and retires the live platforms. The path builder and pattern at the end are mostly described
 * data.
 */
#include "game/chapters/endgame/climb/falling_plat_field.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/materials/vp_shader_features.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

namespace {

constexpr int kArcLengthSamples = 128;
constexpr float kHeldSolidRate = 2.0f;  // of the dissolve, a second, toward solid
/// Draws of a spawn point that is far enough from the mech, before the spawn waits a step.
constexpr int kSpawnPointDraws = 8;
const PropertyId kResetOnId = "_LocalReset";
const PropertyId kLocalResetAmtId = "_LocalResetAmt";

// A random draw can land on the centre of the disc, which has no direction; forward stands in for
// it.
Vec3 HorizontalUnit() {
  const Vec2 circle = Random::InUnitCircle();
  const Vec3 direction(circle.x, 0.0f, circle.y);
  return direction.LengthSquared() > 0.0f ? direction.Normalized() : Vec3::Forward();
}

}  // namespace

VP_DESCRIBE(FallingPlatField::FallingPlatTemplate) {
  VP_FIELDS(Name, TemplateObjectFolder, MaxInstances, DensityCurveOverField, SpawnBandLength,
            SpawnBandUpwardBias, FieldRadiusCurve, MinRadiusMult, SpawnMinHeightOffset,
            SpawnMaxHeightOffset, MinDistFromPlayer, MinScale, MaxScale, SkewAxis, MinSkew, MaxSkew,
            MinTilt, MaxTilt, MinFallSpeed, MaxFallSpeed, MinHorizAmount, MaxHorizAmount,
            MinRotSpeed, MaxRotSpeed, MinLife, MaxLife, DissolveInDur, DissolveOutDur);
  VP_READOUT("NActive", self.NActive);
  VP_READOUT("NInactive", self.NInactive);
  VP_READOUT("NInactiveRbs", self.NInactiveRbs);
}

VP_DESCRIBE(FallingPlatField, Component) {
  VP_FIELDS(PlatformTemplates, FieldPath, FieldTube, DissolveInCurve, DissolveOutCurve,
            GlobalDensityModifier);
  VP_OPERATIONS(SetGlobalDensityModifier);
  VP_READOUT("activeInstances", self.CountActive());
  VP_READOUT("mechStandsOnPlatform", self.activeMechGroundCol != nullptr);
}

// Moves a random body from the pool to the set in use, so the template's shapes come in mixed
// order. Empty when the pool is. Kill is the way back.
Ref<RigidBody> FallingPlatField::FallingPlatTemplate::PopNewInstance() {
  if (instObjPool.empty()) return nullptr;
  const auto pick = instObjPool.begin() + Random::Index(instObjPool.size());
  const Ref<RigidBody> copy = *pick;
  instObjPool.erase(pick);
  activeInstObjs.insert(copy);
  return copy;
}

int FallingPlatField::CountActive() const {
  int count = 0;
  for (const FallingPlatTemplate& plat : PlatformTemplates) {
    count += static_cast<int>(plat.activeInstances.size());
  }
  return count;
}

// --- Start: every copy, once ---

void FallingPlatField::WhenStarted() {
  // The arc lengths have to be known before ResetInstance turns a share of the path's length into
  // a spline parameter.
  if (FieldPath) FieldPath->ComputeSplinePointDistances(kArcLengthSamples);
  instRoot = SceneObject::Create("Instances")->GetTransform();
  instRoot->SetParent(GetTransform(), Keep::LocalPose);
  for (size_t i = 0; i < PlatformTemplates.size(); ++i) {
    BuildTemplate(PlatformTemplates[i]);
    for (const Ref<RigidBody>& copy : PlatformTemplates[i].validInstObjs) {
      // Holds an index into PlatformTemplates, so the list must not be reordered once the field
      // has started.
      instRBsToTemplates[copy] = static_cast<int>(i);
    }
  }
  // Samples both ends of the path as well as the points between, for FieldTOfHeight. Without a
  // path all samples are the field's own position.
  for (int i = 0; i < kPathPoints; ++i) {
    splinePositions[i] = FieldPath ? FieldPath->GetPoint(static_cast<float>(i) / (kPathPoints - 1))
                                   : GetTransform()->GetPosition();
  }
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this)) root->AddResettable(this);
}

// Fills the two pools of a template: bodies copied from the folder's objects, and records that
// borrow them. Nothing is instantiated after this.
void FallingPlatField::BuildTemplate(FallingPlatTemplate& plat) {
  std::vector<Ref<SceneObject>> objects;
  if (plat.TemplateObjectFolder) {
    for (const Ref<Transform>& child : plat.TemplateObjectFolder->GetTransform()->GetChildren()) {
      objects.push_back(child->GetSceneObject());
    }
  }
  if (objects.empty()) {
    if (plat.MaxInstances > 0)
      Log::Error("{} has no template objects for {}", GetName(), plat.Name);
    return;
  }
  // Rounded up so that each object gets the same number of copies: 10 instances from 4 objects
  // make 3 copies each, 12 bodies in all. The 10 records still cap how many live at once, and the
  // spare bodies give the random pick more choice.
  const int copiesEach =
      (plat.MaxInstances + static_cast<int>(objects.size()) - 1) / static_cast<int>(objects.size());
  for (const Ref<SceneObject>& object : objects) {
    object->SetActive(false);
    // The field moves its platforms itself, so an added body is kinematic and free of gravity. An
    // object that brings its own body keeps that body's settings.
    if (!object->FindComponent<RigidBody>()) {
      const Ref<RigidBody> body = object->AddComponent<RigidBody>();
      body->SetUseGravity(false);
      body->SetKinematic(true);
    }
    for (int c = 0; c < copiesEach; ++c) {
      const Ref<RigidBody> copy = Instantiate(object->FindComponent<RigidBody>(), instRoot);
      plat.instRenderers[copy] = copy->FindAllInChildren<Renderer>(Search::IncludeInactive);
      const std::vector<Ref<Collider>> colliders =
          copy->FindAllInChildren<Collider>(Search::IncludeInactive);
      plat.instColliders[copy] = {colliders.begin(), colliders.end()};
      allInstColliders.insert(colliders.begin(), colliders.end());
      // Remembered because each spawn writes a new scale; starting from the last one would make
      // skew and size pile up from life to life.
      plat.defLocalScales[copy] = copy->GetTransform()->GetLocalScale();
      plat.instObjToOriginalTemplate[copy] = object;
      plat.instObjPool.push_back(copy);
      plat.instObjPoolByTemplateObj[object].insert(copy);
      copy->GetSceneObject()->SetActive(false);
      plat.validInstObjs.insert(copy);
    }
  }
  for (int i = 0; i < plat.MaxInstances; ++i) {
    auto record = std::make_shared<FallingPlatInst>();
    record->index = i;
    record->resetId = kLocalResetAmtId;
    // One group for each record, so that each platform can dissolve by its own amount.
    record->matGroup =
        VPMaterialManager::GetNewMaterialGroup(fmt::format("Falling Plat {0}", i), true);
    if (record->matGroup) {
      record->matGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
      record->matGroup->SetFloat(kResetOnId, 1.0f);
    }
    plat.instancePool.push_back(std::move(record));
  }
}

// --- Every physics step ---

float FallingPlatField::FieldTOfHeight(float y) const {
  int lo = 0;
  int hi = kPathPoints - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (y < splinePositions[mid].y) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return static_cast<float>(lo) / (kPathPoints - 1);
}

void FallingPlatField::EveryPhysicsStep() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Without a mech nothing spawns, moves or ages out in this step.
  if (!mech) return;
  playerPos = mech->GetRootPosition();
  const Ref<MechSzaduzo> szaduzo = MechSzaduzo::currentSzaduzo;
  // Inside the field's own tube the vehicle knows its place on the path exactly; elsewhere the
  // height has to do.
  const float mechT = FieldTube && szaduzo && szaduzo->GetTube() == FieldTube
                          ? szaduzo->currentT
                          : FieldTOfHeight(playerPos.y);

  const Ref<Collider> ground = mech->locomotion ? mech->locomotion->GetCurrentGround() : nullptr;
  // Other ground is treated as none, so only this field's platforms can be held.
  activeMechGroundCol = ground && allInstColliders.contains(ground) ? ground : nullptr;
  activeScrunchDeployedCol = nullptr;
  // The hook target remembers its last collider, so it counts only while the pull is still
  // running.
  const bool scrunching = mech->locomotion && mech->locomotion->IsScrunchRoutineActive();
  if (scrunching && mech->clawManipulatorTool && mech->clawManipulatorTool->scrunchBud &&
      mech->clawManipulatorTool->scrunchBud->HookTarget) {
    const Ref<Collider> pulledTo =
        mech->clawManipulatorTool->scrunchBud->HookTarget->LastScrunchedToCollider;
    if (pulledTo && allInstColliders.contains(pulledTo)) activeScrunchDeployedCol = pulledTo;
  }
  // Last, because IsHeld reads the two colliders found above.
  for (FallingPlatTemplate& plat : PlatformTemplates) UpdateTemplate(plat, mechT);
}

void FallingPlatField::UpdateTemplate(FallingPlatTemplate& plat, float mechT) {
  // A density of 0.5 with 30 instances and a modifier of 1 asks for 15. A lower number kills
  // nothing: the surplus goes as the platforms reach the end of their lives.
  const int wanted =
      static_cast<int>(std::lround(plat.DensityCurveOverField.Evaluate(mechT) *
                                   static_cast<float>(plat.MaxInstances) * GlobalDensityModifier));
  while (static_cast<int>(plat.activeInstances.size()) < wanted && !plat.instancePool.empty() &&
         !plat.instObjPool.empty()) {
    const auto pick = plat.instancePool.begin() + Random::Index(plat.instancePool.size());
    const InstPtr record = *pick;
    plat.instancePool.erase(pick);
    plat.activeInstances.push_back(record);
    ResetInstance(plat, *record, mechT);
    // A null body is how ResetInstance reports failure. The record goes back, and the loop stops
    // so that it does not keep drawing points in the same step.
    if (!record->rb) {  // no spawn point was far enough from the mech this step
      std::erase(plat.activeInstances, record);
      plat.instancePool.push_back(record);
      break;
    }
  }
  // Backwards, because a death erases its entry and shifts only those behind it, which have
  // already been updated.
  for (size_t i = plat.activeInstances.size(); i-- > 0;) {
    UpdateInstance(plat, plat.activeInstances[i]);  // a copy: a death takes it off the list
  }
  plat.NActive = static_cast<int>(plat.activeInstances.size());
  plat.NInactive = static_cast<int>(plat.instancePool.size());
  plat.NInactiveRbs = static_cast<int>(plat.instObjPool.size());
}

// The stretch of the path where platforms may appear, as shares of its length. A bias of 0 centres
// it on the mech and 0.5 starts it there. With length 0.4 and bias 0.25, a mech at 0.5 gets 0.4 to
// 0.8. At an end of the path the band slides back and keeps its length: a mech at 0.9 gets 0.6 to
// 1.0 in place of 0.8 to 1.2. The length must be at most 1 for both ends to stay in range.
std::pair<float, float> FallingPlatField::SpawnBand(const FallingPlatTemplate& plat, float mechT) {
  float lower =
      plat.SpawnBandLength * plat.SpawnBandUpwardBias + mechT - 0.5f * plat.SpawnBandLength;
  float upper = lower + plat.SpawnBandLength;
  if (lower < 0.0f) {
    lower = 0.0f;
    upper = plat.SpawnBandLength;
  } else if (upper > 1.0f) {
    lower -= upper - 1.0f;
    upper = 1.0f;
  }
  return {lower, upper};
}

void FallingPlatField::ResetInstance(FallingPlatTemplate& plat, FallingPlatInst& inst,
                                     float mechT) {
  // Where it starts comes first: a platform that finds no place far enough from the mech waits.
  const auto [lower, upper] = SpawnBand(plat, mechT);
  const float u = Random::Range(lower, upper);
  const float radius = plat.FieldRadiusCurve.Evaluate(u) * Random::Range(plat.MinRadiusMult, 1.0f);
  // The draw is a share of the distance along the path, so platforms spread evenly in space even
  // where the spline's own parameter runs faster or slower.
  const float t = FieldPath ? FieldPath->NormalizedDistToT(u) : 0.0f;
  const Vec3 onPath = FieldPath ? FieldPath->GetPoint(t) : GetTransform()->GetPosition();
  std::optional<Vec3> position;
  // The draws vary only direction and height; the point on the path and the radius stay. A radius
  // well below MinDistFromPlayer, with the path point close to the mech, can therefore fail on all
  // of them.
  for (int draw = 0; draw < kSpawnPointDraws && !position; ++draw) {
    const Vec3 candidate =
        onPath + HorizontalUnit() * radius +
        Vec3::Up() * Random::Range(plat.SpawnMinHeightOffset, plat.SpawnMaxHeightOffset);
    if (Distance(candidate, playerPos) >= plat.MinDistFromPlayer) position = candidate;
  }
  inst.rb = nullptr;
  // Nothing has been taken from the body pool yet, so a failed spawn leaves it as it was.
  if (!position) return;

  inst.lifeStart = VPTimeInfo::Now();
  inst.rb = plat.PopNewInstance();
  if (!inst.rb) return;
  inst.transform = inst.rb->GetTransform();
  inst.rb->GetSceneObject()->SetActive(true);

  const Vec3 scale = plat.defLocalScales[inst.rb];
  // The skew is a share of the default scale along the chosen axis. A scale of (2, 1, 2) with axis
  // (0, 1, 0) and skew 0.5 becomes (2, 1.5, 2), and a size of 2 then makes it (4, 3, 4).
  const Vec3 skew = Scale(plat.SkewAxis * Random::Range(plat.MinSkew, plat.MaxSkew), scale);
  inst.transform->SetLocalScale((scale + skew) * Random::Range(plat.MinScale, plat.MaxScale));

  inst.lifetime = Random::Range(plat.MinLife, plat.MaxLife);
  // The sum is normalised before the speed is applied, so more sideways drift bends the fall
  // without making it faster. An amount of 1 at speed 4 gives about 2.83 down and 2.83 sideways.
  inst.fallVec =
      (HorizontalUnit() * Random::Range(plat.MinHorizAmount, plat.MaxHorizAmount) + Vec3::Down())
          .Normalized() *
      Random::Range(plat.MinFallSpeed, plat.MaxFallSpeed);
  inst.rotVec = Random::UnitVector();
  inst.rotSpeed = Random::Range(plat.MinRotSpeed, plat.MaxRotSpeed);
  inst.dissolveInDur = plat.DissolveInDur;
  inst.dissolveOutDur = plat.DissolveOutDur;

  const Vec3 tiltAxis = HorizontalUnit();
  // The free turn about the vertical is applied first and the tilt after it, so the platform's
  // lean from level stays within MinTilt and MaxTilt whatever the turn.
  const Quat rotation = Quat::AngleAxis(Random::Range(plat.MinTilt, plat.MaxTilt), tiltAxis) *
                        Quat::AngleAxis(Random::Range(0.0f, 360.0f), Vec3::Up());
  inst.rb->MovePosition(*position);
  inst.rb->MoveRotation(rotation);
  // The transform is set along with the body, so both start at the new place and not where this
  // copy last died.
  inst.transform->SetPosition(*position);
  inst.transform->SetRotation(rotation);
  // Kept for DoReset, which puts the platform back here.
  inst.spawnPosition = *position;
  inst.spawnRotation = rotation;

  inst.renderers = plat.instRenderers[inst.rb];
  if (inst.matGroup) {
    // Body and record are paired afresh at each spawn, so the renderers join the record's group
    // now and leave it in Kill.
    for (const Ref<Renderer>& renderer : inst.renderers) inst.matGroup->AddRenderer(renderer);
  }
  inst.colliders = plat.instColliders[inst.rb];
}

bool FallingPlatField::IsHeld(const FallingPlatInst& inst) const {
  return (activeMechGroundCol && inst.colliders.contains(activeMechGroundCol)) ||
         (activeScrunchDeployedCol && inst.colliders.contains(activeScrunchDeployedCol));
}

// Moves one platform, sets its dissolve and ends its life when it is due; false means it has died.
// A held platform goes on falling, but it stops turning, fades back to solid and cannot die.
bool FallingPlatField::UpdateInstance(FallingPlatTemplate& plat, InstPtr inst) {
  if (!inst->rb) {
    Kill(plat, inst);
    return false;
  }
  const float step = Time::Delta();
  const bool held = IsHeld(*inst);
  inst->rb->MovePosition(inst->rb->GetPosition() + inst->fallVec * step);
  if (!held) {
    inst->rb->MoveRotation(Quat::AngleAxis(inst->rotSpeed * step, inst->rotVec) *
                           inst->rb->GetRotation());
  }
  const float age = VPTimeInfo::Now() - inst->lifeStart;
  // Time to the nearer end of the life. With a lifetime of 10 and fades of 2, age 0.5 gives a
  // share of 0.25 and reads the in-curve at 0.75; age 9 gives 0.5 and reads the out-curve at 0.5.
  // Both curves therefore run from 1 at birth or death to 0 when the fade is complete.
  const float edge = Math::Min(age, inst->lifetime - age);
  if (held) {
    // Eases from the present amount, so a half-dissolved platform does not snap solid underfoot. A
    // step of 0.02 s removes 4 percent of what is left.
    inst->dissolveAmt = Math::Lerp(inst->dissolveAmt, 0.0f, kHeldSolidRate * step);
  } else if (age < 0.5f * inst->lifetime) {
    // A duration of 0 means no fade; the share is set to 1 to avoid a division by zero.
    const float share = inst->dissolveInDur > 0.0f ? edge / inst->dissolveInDur : 1.0f;
    inst->dissolveAmt = DissolveInCurve.Evaluate(1.0f - Math::Clamp01(share));
  } else {
    const float share = inst->dissolveOutDur > 0.0f ? edge / inst->dissolveOutDur : 1.0f;
    inst->dissolveAmt = DissolveOutCurve.Evaluate(1.0f - Math::Clamp01(share));
  }
  if (inst->matGroup) inst->matGroup->SetFloat(inst->resetId, inst->dissolveAmt);
  // Age keeps running while a platform is held, so one let go after its lifetime has passed dies
  // in that same step.
  if (held || age <= inst->lifetime) return true;
  Kill(plat, inst);
  return false;
}

// The record is passed by value, which keeps it alive while it is taken off the active list.
void FallingPlatField::Kill(FallingPlatTemplate& plat, InstPtr inst) {
  for (const Ref<Collider>& collider : inst->colliders) {
    if (collider) TransformChangedResetterExtensions::OnDespawn(collider->GetTransform());
  }
  if (inst->matGroup) {
    for (const Ref<Renderer>& renderer : inst->renderers) inst->matGroup->RemoveRenderer(renderer);
  }
  std::erase(plat.activeInstances, inst);
  plat.instancePool.push_back(inst);
  if (const Ref<RigidBody> copy = std::exchange(inst->rb, nullptr)) {
    plat.activeInstObjs.erase(copy);
    // A copy whose template object was switched off during its life is no longer valid and stays
    // out of the pool, so it does not spawn again until it is enabled.
    if (plat.validInstObjs.contains(copy)) plat.instObjPool.push_back(copy);
    copy->GetSceneObject()->SetActive(false);
  }
}

// --- A reset of the level ---

void FallingPlatField::DoReset() {
  // Each live platform starts its life again where it came, with the turn it came with: one that
  // turned or sank while nobody stood on it would otherwise no longer hold the mech put back on it.
  for (FallingPlatTemplate& plat : PlatformTemplates) {
    for (const InstPtr& inst : plat.activeInstances) {
      if (!inst->rb) continue;
      // The age returns to 0, so the platform dissolves in anew unless it is held. The lifetime,
      // fall and spin drawn at its spawn stay the same.
      inst->lifeStart = VPTimeInfo::Now();
      inst->rb->MovePosition(inst->spawnPosition);
      inst->rb->MoveRotation(inst->spawnRotation);
      inst->transform->SetPosition(inst->spawnPosition);
      inst->transform->SetRotation(inst->spawnRotation);
    }
  }
}

// --- Template objects switched off and on ---

FallingPlatField::FallingPlatTemplate* FallingPlatField::TemplateOf(const Ref<RigidBody>& inst) {
  // Null for a body that is not one of this field's copies; both callers then leave everything
  // alone.
  const auto found = instRBsToTemplates.find(inst);
  return found == instRBsToTemplates.end() ? nullptr : &PlatformTemplates[found->second];
}

const FallingPlatField::FallingPlatTemplate* FallingPlatField::TemplateOf(
    const Ref<RigidBody>& inst) const {
  const auto found = instRBsToTemplates.find(inst);
  return found == instRBsToTemplates.end() ? nullptr : &PlatformTemplates[found->second];
}

// Any one copy stands for its template object, and the switch applies to all copies of that
// object. Switching off does not end live platforms: they finish their lives, and Kill then keeps
// them out of the pool.
void FallingPlatField::SetTemplateObjectActive(Ref<RigidBody> inst, bool enableTemplateObjects) {
  FallingPlatTemplate* plat = TemplateOf(inst);
  if (!plat) return;
  const Ref<SceneObject> object = plat->instObjToOriginalTemplate[inst];
  const std::set<Ref<RigidBody>>& copies = plat->instObjPoolByTemplateObj[object];
  if (!enableTemplateObjects) {
    for (const Ref<RigidBody>& copy : copies) {
      plat->validInstObjs.erase(copy);
      std::erase(plat->instObjPool, copy);
    }
    plat->disabledTemplateObjs.insert(object);
    return;
  }
  for (const Ref<RigidBody>& copy : copies) {
    plat->validInstObjs.insert(copy);
    const bool pooled = std::ranges::find(plat->instObjPool, copy) != plat->instObjPool.end();
    // A copy that is already pooled or still in use must not be added again, or the same body
    // could be handed to two records. One in use returns through Kill, now that it is valid once
    // more.
    if (!pooled && !plat->activeInstObjs.contains(copy)) plat->instObjPool.push_back(copy);
  }
  plat->disabledTemplateObjs.erase(object);
}

bool FallingPlatField::IsTemplateObjectEnabled(Ref<RigidBody> inst) const {
  const FallingPlatTemplate* plat = TemplateOf(inst);
  if (!plat) return false;
  // Looks the body up with find, since the map's index operator would insert missing keys and
  // cannot be used in a const method.
  const auto object = plat->instObjToOriginalTemplate.find(inst);
  return object != plat->instObjToOriginalTemplate.end() &&
         !plat->disabledTemplateObjs.contains(object->second);
}

// --- The path builder ---

VP_DESCRIBE(PlatformPathBuilder::Distributable) {
  VP_FIELDS(Name, DistributeStartPoint, DistributeEndPoint, SpacingT, SnapToMajorPlats,
            SnapToMinorPlats, MinCount, MaxCount, XRange, InnerXRange, RandomizeRotation,
            CancelTilt, Templates, RandomizeTemplateOrder, ClampTemplateOrder);
}

VP_DESCRIBE(PlatformPathBuilder, Component) {
  VP_FIELDS(Spline, StartScale, EndScale, InnerTCushion, ScaleRandomization, StartWithMinorPlat,
            EndWithMinorPlat, StartWithKeyPlat, EndWithKeyPlat, PlatRotRandomization, MinorPlatXVar,
            DifferentEndXVar, EndMinorPlatXVar, XVarRandomization, NoMinorPlatsAfterPts,
            SplinePtPlatformTemplates, RandomizeMajorPlatOrder, BetweenSplinePtPlatformTemplates,
            RandomizeMinorPlatOrder, MinSpaceBetweenPlatforms, HasDiffPlatSpaceAtEnd,
            MinSpaceBetweenPlatformsEnd, KeyPlatformPts, KeyPlatformTemplates, Distributables,
            generatedRoot);
}

// Scans the whole list, so the platforms need no order. On a tie the earlier one wins: with
// platforms at 0.25 and 0.75, a target of 0.5 returns the first. An empty list gives an empty
// reference.
Ref<SceneObject> PlatformPathBuilder::FindClosest(const std::vector<PlacedPlatform>& platforms,
                                                  float targetT) {
  Ref<SceneObject> closest;
  float best = Math::kInfinity;
  for (const PlacedPlatform& placed : platforms) {
    const float distance = std::abs(placed.t - targetT);
    if (distance < best) {
      best = distance;
      closest = placed.platform;
    }
  }
  return closest;
}

VP_DESCRIBE(PlatformPathPattern, Asset) {
  VP_FIELDS(MajorPlatformTemplates, MinorPlatformTemplates, MinorPlatformXOffsets);
}

}  // namespace vp
