/*
 * Three behaviour tree tasks let a rolling sculpture gather objects and throw them: one picks the
 * nearest suitable object, one rolls to it, and one rolls beside a target and attacks. The two
 * movement tasks steer by placing npcBase's smallWanderSphere, then measure on each update how
 * close rollingPart has come. Their OnStart must run before OnUpdate, since it resets the timers
 * and leaves a Failure status behind when the target is unusable. That status ends the task at its
 * next update.
 */
#include "game/enemies/sculptures/brains/vobbin_tasks.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/enemies/sculptures/kinds/vobbin_sculpture.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;

// The sides are world axes, so they don't turn with the target. Any value outside 0 to 2 falls to
// left.
Vec3 DirectionOf(int side) {
  switch (side) {
    case 0:
      return Vec3::Forward();
    case 1:
      return Vec3::Back();
    case 2:
      return Vec3::Right();
    default:
      return Vec3::Left();
  }
}

}  // namespace

VP_DESCRIBE(BTTaskVobbinFindVPObject, BTNPCAction) { VP_FIELDS(outVpObject, searchRadius); }

VP_DESCRIBE(VobbinGoToPickUp, BTNPCAction) {
  VP_FIELDS(vobbinAgent, timeoutDuration, target, reachRadiusOverride);
}

VP_DESCRIBE(VobbinSculptureAttackAction, BTNPCAction) {
  VP_FIELDS(target, attackDistance, attackTime, failTime, distanceTargetMin, vobbinAgent,
            distanceToFindPoint, checkForFloor);
}

// ----------------------------------------------------------------------------------------------
// Finding

BehaviorTreeStatus BTTaskVobbinFindVPObject::OnUpdate() {
  return TryFindTarget() ? Status::Success : Status::Failure;
}

// One overlap query gathers colliders, the filter reduces them to distinct objects, and a second
// pass keeps the closest. On equal distances the first one found wins, because the comparison is
// strict.
Ref<VPObject> BTTaskVobbinFindVPObject::TryFindTarget() {
  foundVPObjects.clear();
  Ref<VPObject> nearest;
  if (npcBase && npcBase->rollingPart) {
    const Vec3 from = npcBase->rollingPart->GetTransform()->GetPosition();
    const int found = Physics::OverlapSphere(from, searchRadius, possibleTargets,
                                             LayerMask::Of(kGrabbableLayer), Triggers::Ignore);
    // Only the first `found` entries belong to this query; the array is a member, so later slots
    // can still hold colliders of an earlier search.
    for (int i = 0; i < found; ++i) {
      const Ref<RigidBody> body = possibleTargets[i] ? possibleTargets[i]->GetBody() : nullptr;
      const Ref<VPObject> object =
          body ? body->GetSceneObject()->FindComponent<VPObject>() : nullptr;
      // The null test must come first: a non-null object implies a body, which makes the
      // IsKinematic call valid. An object with several colliders can turn up once for each, so the
      // last test drops the repeats.
      if (!object || !object->GetInfestedEnemies().empty() || !object->isGlitchable ||
          body->IsKinematic() || std::ranges::count(foundVPObjects, object)) {
        continue;
      }
      foundVPObjects.push_back(object);
    }
    float best = Math::kInfinity;
    for (Ref<VPObject> object : foundVPObjects) {
      // Squared lengths sort in the same order as real ones and save a root: objects 2 and 3
      // metres away compare as 4 and 9.
      const float distance = (object->GetTransform()->GetPosition() - from).LengthSquared();
      if (distance < best) {
        best = distance;
        nearest = object;
      }
    }
  }
  // Written even when nothing was found, so an object from an earlier search doesn't linger in the
  // variable.
  outVpObject.Set(nearest);
  return nearest;
}

// ----------------------------------------------------------------------------------------------
// Going to an object

void VobbinGoToPickUp::OnStart() {
  // Despite its name this holds elapsed seconds, to which OnUpdate adds each frame's delta.
  startTime = 0.0f;
  BTNPCAction::OnStart();
  if (vobbinAgent && vobbinAgent->GetHeadEmotions()) {
    vobbinAgent->GetHeadEmotions()->EmotionChange(vobbinAgent->GetAttachedCount() < 2
                                                      ? HeadEmotions::FaceEmotions::Sad
                                                      : HeadEmotions::FaceEmotions::Happy);
  }
  queuedStatusResult = Status::Running;
  Ref<Transform> goal;
  if (!VPBTreeUtility::TryGetTransformFromVar(target.GetVariable(), goal)) {
    Log::Error("Invalid target {} provided to VobbinGoToPickUp",
               ZoExtensions::GetNameSafe(target.GetVariable().Get<Ref<Object>>()));
    queuedStatusResult = Status::Failure;
    return;
  }
  if (npcBase && npcBase->smallWanderSphere) {
    // The sphere is placed once, where the goal is now, while OnUpdate measures to the goal's
    // current position.
    npcBase->smallWanderSphere->GetTransform()->SetPosition(goal->GetPosition());
  }
  ballTarget = goal;
}

BehaviorTreeStatus VobbinGoToPickUp::OnUpdate() {
  if (queuedStatusResult == Status::Failure) return Status::Failure;
  startTime += Time::Delta();
  // Arrival is tested before the timeout, so reaching the goal on the frame the time runs out
  // still counts as success.
  if (npcBase && npcBase->rollingPart && ballTarget &&
      Distance(npcBase->rollingPart->GetTransform()->GetPosition(), ballTarget->GetPosition()) <
          kReached) {
    return Status::Success;
  }
  return startTime > timeoutDuration ? Status::Failure : Status::Running;
}

// ----------------------------------------------------------------------------------------------
// Attacking

void VobbinSculptureAttackAction::OnStart() {
  startAttackTime = 0.0f;
  failTimeCount = 0.0f;
  hasAttacked = false;
  // Stops a spin that an earlier run may have left going if it ended before OnUpdate gave a final
  // result.
  if (vobbinAgent) vobbinAgent->ArmsSpin(false);
  VPBTreeUtility::TryGetTransformFromVar(target.GetVariable(), targetTrans);
  if (!targetTrans) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  BTNPCAction::OnStart();
  // The sides are laid out round this one reading, so a target that moves later doesn't shift the
  // goal.
  center = targetTrans->GetPosition();
  // The count must exceed kObjectsToAttack: 3 attached objects fail here and 4 go on.
  if (!vobbinAgent || vobbinAgent->GetAttachedCount() <= kObjectsToAttack) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  if (vobbinAgent->GetHeadEmotions()) {
    vobbinAgent->GetHeadEmotions()->EmotionChange(HeadEmotions::FaceEmotions::Angry);
  }
  // Left is never drawn.
  RollAround(Random::Range(0, 3));
  queuedTaskStatus = Status::Running;
}

void VobbinSculptureAttackAction::RollAround(int dirS) {
  if (!npcBase || !npcBase->smallWanderSphere) return;
  const Ref<Transform> sphere = npcBase->smallWanderSphere->GetTransform();
  sphere->SetPosition(center + DirectionOf(dirS) * attackDistance);
  if (npcBase->moveWithPhysics) npcBase->moveWithPhysics->_target = sphere;
  FindPoint(sphere);
}

// Looks for floor below the sphere, then above it in case the sphere was placed under the ground,
// and snaps the hit to the navigation mesh. If neither ray hits or no mesh point is near, the
// sphere keeps its height.
void VobbinSculptureAttackAction::FindPoint(Ref<Transform> aimObj) {
  if (!aimObj) return;
  const Vec3 from = aimObj->GetPosition();
  RayHit hit = Physics::Raycast({from, Vec3::Down()}, distanceToFindPoint, checkForFloor);
  if (!hit) hit = Physics::Raycast({from, Vec3::Up()}, distanceToFindPoint, checkForFloor);
  if (!hit) return;
  if (const std::optional<NavHit> point = Navigation::FindNearest(hit.point, distanceToFindPoint)) {
    // Only the height comes from the mesh point, so the sphere keeps its chosen side and distance
    // across the ground.
    Vec3 place = aimObj->GetPosition();
    place.y = point->position.y;
    aimObj->SetPosition(place);
  }
}

bool VobbinSculptureAttackAction::IsReadyToThrow() const {
  return npcBase && npcBase->smallWanderSphere && npcBase->rollingPart &&
         Distance(npcBase->smallWanderSphere->GetTransform()->GetPosition(),
                  npcBase->rollingPart->GetTransform()->GetPosition()) < distanceTargetMin;
}

bool VobbinSculptureAttackAction::EnoughObjectToThrow() const {
  if (vobbinAgent && vobbinAgent->GetAttachedCount() > 1) return true;
  Log::Info("NOT enough attached objects FAIL!");
  return false;
}

BehaviorTreeStatus VobbinSculptureAttackAction::OnUpdate() {
  if (queuedTaskStatus == Status::Failure) return Status::Failure;
  if (IsReadyToThrow()) {
    // hasAttacked lets the throw happen once per run, though this branch is entered on every frame
    // in reach.
    if (!hasAttacked && vobbinAgent) {
      if (vobbinAgent->GetHeadEmotions()) {
        vobbinAgent->GetHeadEmotions()->EmotionChange(HeadEmotions::FaceEmotions::Angry);
      }
      vobbinAgent->ArmsSpin(true);
      vobbinAgent->PickObjectsNow();
      hasAttacked = true;
    }
    // Time counts toward the attack only while in reach, and toward failure only while out of it;
    // neither is reset when the part drifts across the limit. With the defaults, 3 seconds inside,
    // 2 outside and a little over 2 more inside end in Success.
    startAttackTime += Time::Delta();
    if (startAttackTime > attackTime) {
      if (vobbinAgent) vobbinAgent->ArmsSpin(false);
      return Status::Success;
    }
    return Status::Running;
  }
  failTimeCount += Time::Delta();
  if (failTimeCount > failTime) {
    if (vobbinAgent) vobbinAgent->ArmsSpin(false);
    return Status::Failure;
  }
  return Status::Running;
}

}  // namespace vp
