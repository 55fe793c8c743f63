/*
 * Lets pots catch plants, grows plants under water and shatters pots on hard knocks. A collider
 * entering a pot leads through OnPotTriggerEnter to PotPlant, which leaves the pair with the
 * plant's body and starts C_Potting; that runs PottingStep until the pot is a child of the plant.
 * From then on PottableObjBehavior passes knocks to the pot through myPot. BreakPot undoes the
 * link, even in the middle of a potting. Growth is separate: WaterObject and EveryFrame both feed
 * WaterPlant until isSatisfied ends it.
 */
#include "game/chapters/topiary/props/pot_obj_behavior.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/breakables/shard_obj_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_spaces.h"

namespace vp {
namespace {

constexpr char kParticlesLayer[] = "Particles";
constexpr char kLooseLayer[] = "ExteriorDynamic";
const Vec3 kPotCentreOfMass{0.0f, 0.045f, 0.0f};
const Vec3 kFirstLift{0.0f, 0.2f, 0.0f};
const Vec3 kSecondLift{0.0f, 0.3f, 0.0f};
/// Of the small sapling that a flower starts as.
constexpr float kSaplingShare = 0.15f;
constexpr float kCarrotPopForce = 25.0f;

}  // namespace

// Pottables.

VP_DESCRIBE(PottableObjBehavior, VPObjectBehavior) {
  VP_FIELDS(potOffset, potUpAxis, isPottable, canBeSmashed);
  VP_OPERATIONS(OnPotted, OnPottedBreak, Satisfaction);
  VP_READOUT("isPotted", self.isPotted);
  VP_READOUT("isSatisfied", self.isSatisfied);
}

void PottableObjBehavior::OnPotted() {
  isPotted = true;
  isSatisfied = true;
}

void PottableObjBehavior::OnPottedBreak() {
  isPotted = false;
  potHasBroken = true;
  isSatisfied = true;
}

bool PottableObjBehavior::IsParticle(const Collision& collision) const {
  return collision.collider && collision.collider->GetSceneObject()->GetLayer() == particlesLayer;
}

void PottableObjBehavior::OnStart() {
  particlesLayer = Layers::FromName(kParticlesLayer);
  VPObjectBehavior::OnStart();
}

void PottableObjBehavior::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  if (baseObj->rb) baseObj->rb->SetKinematic(false);
}

void PottableObjBehavior::OnCollisionEntered(const Collision& collision) {
  if (IsParticle(collision)) return;
  VPObjectBehavior::OnCollisionEntered(collision);
  const float speed = collision.relativeVelocity.Length();
  // A potted pot has no body of its own, so its knocks land on the plant's and are judged here by
  // the pot's own smash speed.
  if (isPotted && myPot) {
    const Ref<VPObject> potObject = myPot->GetBaseObjSafe();
    if (potObject && speed > potObject->smashVelocityMin && myPot->BreaksOn(collision)) {
      myPot->BreakPot();
    }
  }
  // BreakPot clears isPotted, so one knock can break the pot and then smash a smashable plant in
  // the same call. With limits of 2 for the pot and 4 for the plant, a knock at 3 breaks just the
  // pot and one at 5 does both.
  if (canBeSmashed && !isPotted && speed > baseObj->smashVelocityMin) {
    if (baseObj->rb) baseObj->rb->SetKinematic(false);
    isPottable = false;
    potHasBroken = true;
    if (!baseObj->colliders.empty() && baseObj->colliders.front()) {
      baseObj->colliders.front()->SetEnabled(true);
    }
  }
}

// Plants.

VP_DESCRIBE(PlantObjBehavior, PottableObjBehavior) {
  VP_FIELDS(isCarrot, pop, growthSpeed, growthLength, dirt, sapling, dontStopGrow);
  VP_OPERATIONS(WaterObject, TriggerDontStop);
  VP_READOUT("growthCount", self.growthCount);
}

void PlantObjBehavior::OnStart() {
  PottableObjBehavior::OnStart();
  const Ref<Transform> t = GetTransform();
  if (!isPotted && baseObj->rb) baseObj->rb->SetKinematic(true);
  if (!isPotted && !isCarrot) {
    // The full scale must be saved before the shrink, since growth is later computed from both. A
    // scale of 1 starts at 0.15.
    originalScale = t->GetLocalScale();
    originalSmallScale = originalScale * kSaplingShare;
    t->SetLocalScale(originalSmallScale);
  }
  if (isCarrot || isPotted) {
    originalPos = t->GetPosition();
    newPos = originalPos;
  }
}

void PlantObjBehavior::WaterObject() {
  waterCount += Time::Delta();
  WaterPlant(true);
}

void PlantObjBehavior::TriggerDontStop() {
  if (growthCount <= 0.0f) dontStopGrow = true;
}

void PlantObjBehavior::EveryFrame() {
  if (dontStopGrow && growthCount > 0.0f && !isSatisfied) WaterPlant(false);
}

void PlantObjBehavior::WaterPlant(bool fromWatering) {
  if (isSatisfied) return;
  if (dirt && !dirt->IsPlaying()) dirt->Play();
  // With dontStopGrow set, the first watered frame grows the plant and sets autoGrowStarted; after
  // that, growth comes from EveryFrame alone. Without this split a plant under water would grow
  // twice in one frame.
  const bool grows =
      fromWatering ? (!dontStopGrow || !autoGrowStarted) : (dontStopGrow && autoGrowStarted);
  if (grows) {
    // At the default speed of 0.1 and length of 0.2, growth takes a little over two seconds, as
    // the length must be exceeded and not just met.
    growthCount += growthSpeed * Time::Delta();
    if (dontStopGrow) autoGrowStarted = true;
  }
  const Ref<Transform> t = GetTransform();
  if (isCarrot) {
    newPos = originalPos.WithY(originalPos.y + growthCount);
    t->SetPosition(newPos);
  } else {
    growLerp = Math::Clamp01(growthCount / growthLength);
    // Growth is added on top of the small scale: from a scale of 1, halfway gives 0.15 + 0.5 =
    // 0.65, while the sapling has shrunk to half.
    t->SetLocalScale(originalSmallScale + originalScale * growLerp);
    if (sapling) sapling->GetTransform()->SetLocalScale(Vec3::One() * (1.0f - growLerp));
  }
  if (growthCount <= growthLength) return;
  if (isCarrot) {
    if (baseObj->rb) {
      // A kinematic body ignores force and torque, so it has to be freed before both.
      baseObj->rb->SetKinematic(false);
      baseObj->rb->AddForce(Vec3::Up() * kCarrotPopForce);
      baseObj->rb->AddTorque(Random::InUnitSphere());
    }
  } else if (sapling) {
    sapling->SetActive(false);
  }
  isSatisfied = true;
  if (pop) pop->PlayEvent(t->GetPosition(), VPSpaces::World);
  baseObj->ungrabbable = false;
}

// Pots.

VP_DESCRIBE(PotObjBehavior, VPObjectBehavior) {
  VP_FIELDS(timeLength, curve1, curve2, curve3, curveSpin, curveZscale, dontBreakOnColliders,
            smashPieces, smashParticles, _hasLarvaeIn);
  VP_OPERATIONS(BreakPot);
  VP_READOUT("hasPlant", self.hasPlant());
  VP_READOUT("planting", self.planting);
}

void PotObjBehavior::OnStart() {
  for (const Ref<ShardObjBehavior>& shard : smashPieces) {
    if (!shard) continue;
    for (const Ref<Renderer>& renderer :
         shard->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
      baseObj->ExcludeRendererFromEntityGroup(renderer);
    }
  }
  VPObjectBehavior::OnStart();
  potRB = FindComponent<RigidBody>();
  if (!potRB) {
    // A pot without a body of its own was made already holding its plant.
    const Ref<Transform> parent = GetTransform()->GetParent();
    if (parent) {
      // Both references name the same body, so a later break finds its speed through plantRB.
      // Setting plant also makes hasPlant true, which keeps this pot from catching anything else.
      potRB = plantRB = parent->FindInParents<RigidBody>();
      plant = parent->GetSceneObject();
      plantObjectBase = parent->FindInParents<PottableObjBehavior>();
    }
  }
  if (potRB) potRB->SetLocalCenterOfMass(kPotCentreOfMass);
}

Ref<VPObject> PotObjBehavior::GetLeashObjectBaseOverride() {
  if (!plant || planting) return nullptr;
  return plantObjectBase ? plantObjectBase->GetBaseObjSafe() : nullptr;
}

void PotObjBehavior::OnPotTriggerEnter(Collider& other) {
  const Ref<PottableObjBehavior> pottable = other.FindInParents<PottableObjBehavior>();
  // hasPlant turns true as soon as PotPlant stores the plant, so a second one entering during a
  // potting is refused.
  if (!pottable || pottable->isPotted || !pottable->isPottable || hasPlant() || _broken) return;
  if (const Ref<PlantObjBehavior> asPlant = pottable.As<PlantObjBehavior>();
      asPlant && asPlant->isCarrot) {
    return;
  }
  plantObjectBase = pottable;
  baseObj->DropMe();
  baseObj->isConsumable = false;
  PotPlant(*pottable);
}

void PotObjBehavior::PotPlant(PottableObjBehavior& pottable) {
  const Ref<VPObject> plantObject = pottable.GetBaseObjSafe();
  plantRB = plantObject ? plantObject->rb : pottable.FindInParents<RigidBody>();
  if (plantRB) {
    plantRB->SetKinematic(true);
    // The pot's body is destroyed next, so the plant's takes over its mass while it can still be
    // read: 1 and 2 make 3.
    if (potRB) plantRB->SetMass(plantRB->GetMass() + potRB->GetMass());
  }
  if (potRB && potRB != plantRB) {
    DestroyImmediately(potRB);
    if (baseObj) baseObj->rb = nullptr;
  }
  potRB = nullptr;

  planting = true;
  plant = pottable.GetSceneObject();
  const Ref<Transform> plantTransform = plant->GetTransform();
  startPos = plantTransform->GetPosition();
  startRot = plantTransform->GetRotation();
  startScale = plantTransform->GetLocalScale();
  potRot = GetTransform()->GetRotation();
  // Strictly more than 45 degrees: a pot caught at 50 is turned during the first phase, one caught
  // at 30 keeps its tilt.
  tiltedWhenCaught = Angle(GetTransform()->GetUp(), Vec3::Up()) > kUprightLimit;
  time = 0.0f;
  if (!_hasLarvaeIn) pottingRoutine = GlobalCoroutineContainer::AddThread(C_Potting(), this);
}

Routine PotObjBehavior::C_Potting() {
  plantObjectBase->myPot = this;
  // Marked as potted when the routine begins, not when it ends, so another pot can't catch the
  // plant while it is still moving.
  plantObjectBase->OnPotted();
  while (planting) {
    PottingStep();
    if (planting) co_yield Wait::NextFrame();
  }
  baseObj->Satisfaction();
  co_yield Wait::NextFrame();
}

void PotObjBehavior::PottingStep() {
  time += Time::Delta();
  const Transform& pot = *GetTransform();
  const Ref<Transform> plantTransform = plant->GetTransform();
  // The waypoints are worked out anew at each step, so the path follows a pot that moves. The last
  // backs off by potOffset: with (0, -0.1, 0) and an upright, unscaled pot, the plant ends 0.1
  // above the pot's origin.
  pos1 = pot.TransformPoint(kFirstLift);
  pos2 = pot.TransformPoint(kSecondLift);
  pos3 = pot.TransformPoint(-plantObjectBase->potOffset);
  const float t1 = timeLength.x, t2 = timeLength.y, t3 = timeLength.z;
  if (time <= t1) {
    curveValue = curve1.Evaluate(time / t1);
    if (tiltedWhenCaught) {
      const Quat upright = Quat::FromTo(pot.GetUp(), Vec3::Up()) * potRot;
      GetTransform()->SetRotation(Slerp(potRot, upright, curveValue));
    }
    const Vec3 startUp = startRot * plantObjectBase->potUpAxis;
    const Quat aligned =
        Quat::FromTo(startUp, GetTransform()->GetRotation() * plantObjectBase->potUpAxis) *
        startRot;
    plantTransform->SetRotation(Slerp(startRot, aligned, curveValue));
    plantTransform->SetPosition(LerpUnclamped(startPos, pos1, curveValue));
  } else if (time <= t1 + t2) {
    // The curve gets the share of this phase alone: with phases of 0.25, a time of 0.3 gives 0.05
    // / 0.25 = 0.2.
    curveValue = curve2.Evaluate((time - t1) / t2);
    plantTransform->SetPosition(LerpUnclamped(pos1, pos2, curveValue));
  } else if (time <= t1 + t2 + t3) {
    const float u = (time - t1 - t2) / t3;
    curveValue = curve3.Evaluate(u);
    spinValue = curveSpin.Evaluate(u);
    zScaleValue = curveZscale.Evaluate(u);
    plantTransform->SetPosition(LerpUnclamped(pos2, pos3, curveValue));
    // The spin adds up frame by frame and is scaled by the frame's time, so it doesn't depend on
    // the frame rate: with curveSpin at 1, a phase of 0.25 seconds turns the plant by about 120
    // degrees.
    plantTransform->SetRotation(
        plantTransform->GetRotation() *
        Quat::AngleAxis(spinValue * kSpinSpeed * Time::Delta(), plantObjectBase->potUpAxis));
    // Scaled from startScale, because scaling the current value would compound the squash with
    // every frame.
    plantTransform->SetLocalScale(startScale.WithZ(startScale.z * zScaleValue));
  } else {
    planting = false;
    // The pot must become the plant's child before the colliders are gathered below, or its own
    // would be left out of the plant object's list.
    if (!_hasLarvaeIn) GetTransform()->SetParent(plantTransform);
    if (plantRB) plantRB->SetKinematic(false);
    if (const Ref<VPObject> plantObject = plantObjectBase->GetBaseObjSafe()) {
      plantObject->colliders = plant->FindAllInChildren<Collider>(Search::IncludeInactive);
    }
    if (plantRB) plantRB->SetLocalCenterOfMass(plantObjectBase->potOffset + kPotCentreOfMass);
  }
}

bool PotObjBehavior::BreaksOn(const Collision& collision) const {
  if (!collision.collider) return true;
  const Ref<SceneObject> other = collision.collider->GetSceneObject();
  return std::ranges::none_of(dontBreakOnColliders, [&](const Ref<SceneObject>& listed) {
    // An entry spares the pot whether it names the collider's own object or that of the body
    // behind it; null entries match nothing.
    return listed &&
           (listed == other || (collision.body && listed == collision.body->GetSceneObject()));
  });
}

void PotObjBehavior::OnCollisionEntered(const Collision& collision) {
  VPObjectBehavior::OnCollisionEntered(collision);
  if (collision.collider &&
      collision.collider->GetSceneObject()->GetLayer() == Layers::FromName(kParticlesLayer)) {
    return;
  }
  if (collision.relativeVelocity.Length() > baseObj->smashVelocityMin && BreaksOn(collision)) {
    BreakPot();
  }
}

void PotObjBehavior::BreakPot() {
  if (baseObj->isInside || _broken) return;
  // Set before the shards are switched on, so a further knock during the break can't start a
  // second one.
  _broken = true;
  // A break can come halfway through a potting, and a routine left running would go on moving the
  // plant.
  pottingRoutine.StopIfActive();

  Vec3 velocity, angularVelocity;
  if (_hasLarvaeIn) {
    velocity = {-1.0f, -0.9f, 0.2f};
    angularVelocity = {-4.5f, 0.4f, -23.8f};
  } else if (const Ref<RigidBody> source = plant ? plantRB : potRB) {
    velocity = source->GetVelocity();
    angularVelocity = source->GetAngularVelocity();
  }
  potVelocity = velocity;
  potAngVelocity = angularVelocity;
  const Ref<Transform> shardParent =
      plant ? plant->GetTransform()->GetParent() : GetTransform()->GetRoot();
  for (const Ref<ShardObjBehavior>& shard : smashPieces) {
    if (!shard) continue;
    shard->OnBreak();
    shard->GetSceneObject()->SetActive(true);
    if (shard->shardRb) {
      shard->shardRb->SetVelocity(velocity);
      shard->shardRb->SetAngularVelocity(angularVelocity);
    }
    shard->GetTransform()->SetParent(shardParent);
  }
  if (smashParticles) {
    // Moved out from under the pot, since a child would be switched off along with the pot's
    // object at the end.
    smashParticles->GetTransform()->SetParent(plant ? plant->GetTransform()->GetParent()
                                                    : GetTransform()->GetParent());
    smashParticles->SetActive(true);
  }
  if (plant) {
    GetTransform()->SetParent(plant->GetTransform()->GetParent());
    if (plantObjectBase) {
      plantObjectBase->OnPottedBreak();
      plantObjectBase->myPot = nullptr;
    }
    // Potting holds the plant's body kinematic, so a break halfway through has to free it here.
    if (plantRB) plantRB->SetKinematic(false);
    plant->SetLayer(Layers::FromName(kLooseLayer));
    if (plantObjectBase && plantObjectBase->baseObj) plantObjectBase->baseObj->DropMe();
  }
  baseObj->DropMe();
  baseObj->isConsumable = false;
  baseObj->ungrabbable = true;
  GetSceneObject()->SetActive(false);
}

}  // namespace vp
