/*
 * Supplies the ice-cream cart with scoops and cones. The machine spawns its stock once from a
 * timed routine and keeps a list of what it made; a scoop carries a pointer back to the machine so
 * that Respawn can drop the same object again. The dispenser keeps untaken cones in one list and
 * taken ones in another, and a cone moves between them when it is grabbed or called back.
 * InitCones must run before a stacked cone can be grabbed properly, because it freezes the stack,
 * hooks up the grab event and frees the front cone.
 */
#include "game/chapters/spa/derud/ice_cream_machine.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {
namespace {

constexpr float kSpawnInterval = 1.0f;  // seconds between scoops
constexpr float kSlideTime = 0.25f;     // seconds

}  // namespace

VP_DESCRIBE(IceCreamMachine, Component) {
  VP_FIELDS(randomizeFlavour, flavour, iceCreamPrefab, iceCreamObjectRoot, emitPoint, emitForce,
            maxScoops, nonVacuumableScoops, CheckForResetTimer, CheckForScoopsRadius,
            checkScoopsTimer, spawnInterval, emitSFX);
  VP_OPERATIONS(SpawnIceCream);
  // Counts the scoops ever made; dropping a melted one again does not raise it.
  VP_READOUT("scoopsMade", self.GetScoops().size());
}

VP_DESCRIBE(ConeDispenser, Component) {
  VP_FIELDS(cones, dispenserPoint, moveDistance, respawnAtZeroCones, coneRespawnPoint,
            grabbedCones);
  VP_OPERATIONS(InitCones);
}

VP_DESCRIBE(IceCreamDetector, Component) { VP_FIELDS(derud); }

// --- The machine ---

void IceCreamMachine::WhenStarted() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    machineRoom = rooms->GetRoomForPosition(GetTransform()->GetPosition(), VPSpaces::World);
  }
  spawnRoutine = GlobalCoroutineContainer::AddThread(C_SpawnScoops(), this);
}

// The two limits add up. With the defaults of 10 and 5, vacuumable scoops come at about 0 to 9
// seconds and the others at about 10 to 14. A spawn that fails still uses up its turn.
Routine IceCreamMachine::C_SpawnScoops() {
  for (int k = 0; k < maxScoops; ++k) {
    SpawnIceCream(true);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSpawnInterval, this);
  }
  for (int k = 0; k < nonVacuumableScoops; ++k) {
    SpawnIceCream(false);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSpawnInterval, this);
  }
  spawnRoutine = {};
}

void IceCreamMachine::Push(IceCream& scoop) const {
  const Ref<VPObject> object = scoop.GetBaseObjSafe();
  const Ref<Transform> t = object->GetTransform();
  t->SetUp(Vec3::Up());
  if (const Ref<RigidBody> body = object->rb) {
    // Clears old motion first, so that a scoop dropped again gets the same push as a new one.
    body->SetVelocity(Vec3::Zero());
    body->AddForce(Vec3::Down() * emitForce);
  }
}

void IceCreamMachine::SpawnIceCream(bool isVacuumable) {
  if (!iceCreamPrefab || !emitPoint) {
    Log::Warning("{}: the machine needs its scoop template and emit point",
                 GetSceneObject()->GetPath());
    return;
  }
  // Gives 0, 1 or 2, one for each flavour. The result overwrites the field, which therefore holds
  // the flavour of the latest scoop.
  if (randomizeFlavour) flavour = static_cast<Flavour>(Random::Range(0, 3));
  const Ref<VPObject> object =
      Instantiate(iceCreamPrefab, emitPoint->GetPosition(), Quat::Identity(), iceCreamObjectRoot);
  if (object->IsNotCached()) object->DoCache();
  const Ref<IceCream> scoop = object->GetSceneObject()->FindInChildren<IceCream>();
  if (!scoop) {
    Log::Warning("{}: the scoop template has no IceCream", GetSceneObject()->GetPath());
    return;
  }
  scoop->SetFlavour(static_cast<int>(flavour));
  Push(*scoop);
  scoop->spawner = this;
  if (machineRoom) {
    object->SetInitialRoom(machineRoom);
    object->SetCurrentRoom(machineRoom);
  }
  // Only ever switches the flag off; a vacuumable scoop keeps whatever its template says.
  if (!isVacuumable) object->isConsumable = false;
  madeScoops.push_back(scoop);
}

// Reuses the existing object, so neither the flavour nor the list of made scoops changes. Without
// an emit point the scoop is pushed from where it is.
void IceCreamMachine::Respawn(IceCream& scoop) {
  const Ref<VPObject> object = scoop.GetBaseObjSafe();
  const Ref<Transform> t = object->GetTransform();
  t->SetParent(iceCreamObjectRoot);
  if (emitPoint) t->SetPosition(emitPoint->GetPosition());
  Push(scoop);
  scoop.DoReset();
}

// --- The dispenser ---

void ConeDispenser::WhenStarted() {
  InitCones();
  // The start positions are noted before any cone is taken, because a recalled cone and the holder
  // are put back exactly there.
  if (!cones.empty() && cones.front()) {
    initialConeZeroPoint = cones.front()->GetTransform()->GetPosition();
  }
  if (dispenserPoint) initialDispenserPoint = dispenserPoint->GetPosition();
}

// Runs at the start and again after each recall, so everything in it except the listener must bear
// repeating.
void ConeDispenser::InitCones() {
  Log::Info("InittingCones");
  for (const Ref<IceCreamCone>& cone : cones) {
    if (!cone) continue;
    const Ref<VPObject> object = cone->GetBaseObjSafe();
    object->ungrabbable = true;
    cone->SetEnabled(false);
    if (object->rb) object->rb->SetKinematic(true);
    object->usePhysics = false;
    // Added on the first call only. A recalled cone still has its listener, and a second one would
    // run OnConeGrabbed twice for one grab.
    if (firstInit) object->onBecomeGrabbed.Add(*this, &ConeDispenser::OnConeGrabbed);
    if (coneRespawnPoint) cone->coneRespawnPoint = coneRespawnPoint;
    cone->coneDispenser = this;
  }
  firstInit = false;
  if (!cones.empty() && cones.front()) cones.front()->GetBaseObjSafe()->ungrabbable = false;
}

// The event does not say which cone was grabbed, so the stack is searched for the one in the
// player's hand. This then undoes the freeze from InitCones.
void ConeDispenser::OnConeGrabbed() {
  const auto taken = std::ranges::find_if(cones, [](const Ref<IceCreamCone>& cone) {
    return cone && cone->GetBaseObjSafe()->IsGrabbedByPlayer();
  });
  // A cone keeps its listener after leaving the stack, so grabbing it again ends here.
  if (taken == cones.end()) return;
  // Copied before the erase below, which invalidates the iterator.
  const Ref<IceCreamCone> cone = *taken;
  const Ref<VPObject> object = cone->GetBaseObjSafe();
  object->usePhysics = true;
  if (object->rb) object->rb->SetKinematic(false);
  cone->SetEnabled(true);
  cone->GetTransform()->SetParent(nullptr);
  cones.erase(taken);
  if (std::ranges::count(grabbedCones, cone) == 0) grabbedCones.push_back(cone);
  // After the last cone there is nothing to free, and the holder stays put until a recall.
  if (cones.empty()) return;
  if (cones.front()) cones.front()->GetBaseObjSafe()->ungrabbable = false;
  if (!dispenserPoint) return;
  const Vec3 from = dispenserPoint->GetPosition();
  // Moves along the holder's own down direction. Upright at height 1.0 with a moveDistance of 0.1,
  // it ends at 0.9.
  const Vec3 to = from - dispenserPoint->GetUp() * moveDistance;
  if (slideRoutine.IsActive()) slideRoutine.Stop();
  const Ref<Transform> holder = dispenserPoint;
  slideRoutine = ZoExtensions::zoTween(
      this, [holder, from, to](float t) { holder->SetPosition(Lerp(from, to, t)); }, kSlideTime);
}

void ConeDispenser::EveryFrame() {
  if (!cones.empty() || !respawnAtZeroCones) return;
  // One held cone is enough to put off the recall of all the others.
  if (std::ranges::any_of(grabbedCones, [](const Ref<IceCreamCone>& cone) {
        return cone && cone->GetBaseObjSafe()->isGrabbed;
      })) {
    return;
  }
  const Vec3 camera = VPCameraAccess::Get().GetPosition();
  Ref<IceCreamCone> farthest;
  // Below any squared distance, so even a cone exactly at the camera can be chosen.
  float best = -1.0f;
  for (const Ref<IceCreamCone>& cone : grabbedCones) {
    if (!cone || !cone->scoops.empty() ||
        cone->GetBaseObjSafe()->WasRecentlyGrabbed(k_recallDelay)) {
      continue;
    }
    // Squares are enough for comparing: cones 2 and 3 metres away give 4 and 9, and the second
    // wins.
    const float distance = DistanceSquared(cone->GetTransform()->GetPosition(), camera);
    if (distance > best) {
      best = distance;
      farthest = cone;
    }
  }
  if (!farthest) return;
  std::erase(grabbedCones, farthest);
  cones.push_back(farthest);
  farthest->GetBaseObjSafe()->DoReset();
  if (dispenserPoint) {
    // A slide still running would overwrite the position set next.
    if (slideRoutine.IsActive()) slideRoutine.Stop();
    dispenserPoint->SetPosition(initialDispenserPoint);
  }
  farthest->GetTransform()->SetPosition(initialConeZeroPoint);
  // Freezes the recalled cone and, as it is now the front one, makes it grabbable. With the stack
  // no longer empty, the next frame recalls nothing.
  InitCones();
}

// --- The detector ---

void IceCreamDetector::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  // It notices the scoop, and the story leaves it at that.
  [[maybe_unused]] const Ref<IceCream> scoop =
      body ? body->GetSceneObject()->FindComponent<IceCream>() : nullptr;
}

}  // namespace vp
