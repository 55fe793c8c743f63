#pragma once

#include "engine/scene/object.h"
#include "game/chapters/interior/zozivo/rat_vent_id.h"
#include "game/dialogue/object_registry_id.h"
#include "game/npc/npc_identity.h"
#include "game/rooms/interior_elevator_id.h"

namespace vp {

class InteriorElevator;
class LookupableObject;
class RatVent;
class VPNpc;
enum class Roommate;

/// Finds live objects by key, across scenes. The first registration of a key wins while it lives,
/// and an object can only deregister itself. One that dies without doing so keeps its entry until
/// another registers the key: the character lookup meanwhile answers false, the others answer true
/// with a dead reference.
namespace VPDirectory {

/// With `force`, replaces whoever has the identity.
void Register(NpcIdentity identity, Ref<VPNpc> npc, bool force = false);
void Deregister(NpcIdentity identity, Ref<VPNpc> npc);
bool GetReference(NpcIdentity identity, Ref<VPNpc>& npc);
bool GetReference(Roommate roommate, Ref<VPNpc>& npc);

void Register(RatVentId id, Ref<RatVent> vent);
void Deregister(RatVentId id, Ref<RatVent> vent);
bool GetReference(RatVentId id, Ref<RatVent>& vent);

void Register(ObjectRegistryId id, Ref<LookupableObject> object);
void Deregister(ObjectRegistryId id, Ref<LookupableObject> object);
bool GetReference(ObjectRegistryId id, Ref<LookupableObject>& object);

void Register(InteriorElevatorId id, Ref<InteriorElevator> elevator);
void Deregister(InteriorElevatorId id, Ref<InteriorElevator> elevator);
bool GetReference(InteriorElevatorId id, Ref<InteriorElevator>& elevator);

void Register(Ref<Object> key, Ref<Object> value);
void Deregister(Ref<Object> key, Ref<Object> value);
/// Whoever holds the entry.
void Deregister(Ref<Object> key);
bool GetReference(Ref<Object> key, Ref<Object>& value);

}  // namespace VPDirectory
}  // namespace vp
