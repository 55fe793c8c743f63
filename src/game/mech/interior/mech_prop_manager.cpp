/*
 * Collects a room's props when it wakes, picks those that larvae can use when it starts, and then
 * checks at intervals for props that have escaped. Room managers enter themselves in two static
 * tables, by room and by prop, and leave them when destroyed. The escape check reads bounds that
 * all rooms share from the mech's `MechPropManager`, so the mech must be reachable by then.
 */
#include "game/mech/interior/mech_prop_manager.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/physics/collider_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(MechRoomPropManager, Component) {
  VP_FIELDS(parentsToSearchForProps, extraIndividualProps, escapeCheckInterval, tumblerRoom);
}

void MechRoomPropManager::WhenWoken() {
  const auto adopt = [this](Ref<VPObject> prop) {
    // A prop that is both below a parent and listed singly is taken once.
    if (!prop || std::ranges::count(props, prop) > 0) return;
    props.push_back(prop);
    // If two managers find the same prop, the one that wakes later owns the entry.
    propsToManagers[prop] = this;
  };
  for (Ref<Transform> parent : parentsToSearchForProps) {
    std::ranges::for_each(parent->FindAllInChildren<VPObject>(), adopt);
  }
  std::ranges::for_each(extraIndividualProps, adopt);

  room = FindComponent<VPRoom>();
  if (room) roomsToPropManagers[room] = this;
  // At random, so that the rooms do not all check in one frame. The draw comes from a stream of
  // the rooms' own: how many rooms a mech has must not shift the game's shared randomness.
  static RandomStream staggerStream;
  // With an interval of 2 s the first check falls 2 to 4 s after waking. Later checks keep that
  // offset, give or take a frame.
  nextEscapeCheckTimestamp = Time::Now() + escapeCheckInterval * staggerStream.Range(1.0f, 2.0f);
}

void MechRoomPropManager::WhenStarted() {
  for (Ref<VPObject> prop : props) {
    // Larvae are offered only props with a body that physics moves.
    if (!prop || !prop->IsInfestable() || !prop->rb || prop->rb->IsKinematic()) continue;
    const Vec3 half = ZoExtensions::GetBounds(prop->colliders).extents;
    // The thinnest axis decides. Half sizes of 0.1, 0.1 and 0.05 fail, since 0.05 is below the
    // threshold.
    if (Math::Min(half.x, half.y, half.z) > k_tooSmallPropDimensionThreshold) {
      infestableProps.push_back(prop);
    }
  }
}

void MechRoomPropManager::WhenDestroyed() {
  // Matches by manager, so a prop that another manager has since taken over keeps its entry.
  const auto isOurs = [this](const auto& entry) { return entry.second == this; };
  std::erase_if(roomsToPropManagers, isOurs);
  std::erase_if(propsToManagers, isOurs);
}

Ref<VPObject> MechRoomPropManager::GetRandomInfestableProp(bool allowMultipleInfestation) const {
  const size_t count = infestableProps.size();
  const size_t first = Random::Index(count);
  Ref<VPObject> leastInfested;
  for (size_t step = 0; step < count; ++step) {
    // One lap from a random start: with five props and a start of 3, the order is 3, 4, 0, 1, 2.
    const Ref<VPObject> prop = infestableProps[(first + step) % count];
    if (!LarvaeBody::IsObjectValidInfestable(prop)) continue;
    const size_t larvae = prop->GetInfestedEnemies().size();
    if (larvae == 0) return prop;
    if (!allowMultipleInfestation) continue;
    // On a tie the prop met first stays, so the random start also decides between equals.
    if (!leastInfested || larvae < leastInfested->GetInfestedEnemies().size()) leastInfested = prop;
  }
  return leastInfested;
}

void MechRoomPropManager::EveryFrame() {
  if (Time::Now() < nextEscapeCheckTimestamp) return;
  nextEscapeCheckTimestamp = Time::Now() + escapeCheckInterval;

  for (Ref<VPObject> prop : props) {
    if (!prop || !HasEscaped(*prop)) continue;
    prop->ResetPosition();
    if (!prop->rb) continue;
    // Without this the prop would carry the speed of its fall into its starting place.
    prop->rb->SetVelocity(Vec3::Zero());
    prop->rb->SetAngularVelocity(Vec3::Zero());
    prop->rb->Sleep();
  }
}

bool MechRoomPropManager::HasEscaped(const VPObject& prop) const {
  if (!prop.isInside || (tumblerRoom && prop.GetCurrentRoom() == tumblerRoom)) return false;
  const Bounds& interior = VPGlobals::GetMech()->propManager->propOutOfWorldBounds;
  // Two ways to be lost: outside the bounds, or culled while in a room other than this manager's.
  // A prop in another room is left there as long as it is not culled.
  return !interior.Contains(prop.GetTransform()->GetPosition()) ||
         (prop.IsCulled() && prop.GetCurrentRoom() != room);
}

VP_DESCRIBE(MechPropManager, Component) {
  VP_FIELDS(fireExtinguisher, propOutOfWorldBounds, mainRoomProps, serverProps, bushUpperProps,
            bushLowerProps, rezovudovProps, zodidaProps, batteryProps, vacuumProps);
}

void MechPropManager::WhenWoken() {
  // Copies the references once, so a field that is changed later does not show up here.
  roomManagers = {mainRoomProps,  serverProps,  bushUpperProps, bushLowerProps,
                  rezovudovProps, batteryProps, vacuumProps,    zodidaProps};
}

}  // namespace vp
