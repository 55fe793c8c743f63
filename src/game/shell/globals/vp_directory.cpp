/*
 * Keeps one table per kind of key and routes the overloads of Register, Deregister and
 * GetReference to three shared helpers. Claim decides who gets a key, RemoveIfHeldBy who may give
 * it up, and Find reads it. Objects are expected to register and deregister with the same key,
 * since the tables are searched by key and not by object.
 */
#include "game/shell/globals/vp_directory.h"

#include <map>

#include "engine/base/immortal.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/npc/roommates/roommate_coordinator.h"

namespace vp::VPDirectory {
namespace {

template <class Key, class T>
using Table = std::map<Key, Ref<T>>;

// The tables are separate, so equal underlying values in two id types cannot collide.
struct Tables {
  Table<RatVentId, RatVent> _ratDictionary;
  Table<NpcIdentity, VPNpc> _npcDictionary;
  WrenChannelHandle npcJChannel{"NPC Directory"};
  Table<ObjectRegistryId, LookupableObject> _registeredObjDictionary;
  Table<Ref<Object>, Object> _objectDirectory;
  Table<InteriorElevatorId, InteriorElevator> _elevatorDictionary;
};

Tables& GetTables() { return Immortal<Tables>(); }

/// The first to register keeps the entry while it lives. A holder that was destroyed without
/// deregistering, such as an object registered by another before it ever woke (and so never told of
/// its own end), gives the entry up to the next one: its key would otherwise be lost for the run.
template <class Key, class T>
void Claim(Table<Key, T>& table, Key key, Ref<T> value) {
  // emplace leaves an existing entry untouched and returns it. If A holds a key and B registers
  // it, A stays; if A is dead by then, the next line hands the entry to B.
  const auto [entry, isNew] = table.emplace(key, value);
  if (!isNew && !entry->second) entry->second = value;
}

template <class Key, class T>
void RemoveIfHeldBy(Table<Key, T>& table, Key key, Ref<T> holder) {
  // The holder is compared because a loser of Claim may still deregister later. In the case of A
  // and B above, B's call finds A in the entry and removes nothing.
  const auto entry = table.find(key);
  if (entry != table.end() && entry->second == holder) table.erase(entry);
}

template <class Key, class T>
bool Find(const Table<Key, T>& table, Key key, Ref<T>& value) {
  const auto entry = table.find(key);
  // The output is overwritten on a miss too, so a caller's earlier reference does not survive a
  // failed lookup. The result tells whether the key has an entry, not whether its object still
  // lives.
  value = entry == table.end() ? Ref<T>() : entry->second;
  return entry != table.end();
}

}  // namespace

void Register(NpcIdentity identity, Ref<VPNpc> npc, bool force) {
  if (force) {
    // The displaced character's own Deregister later finds another holder and leaves the new entry
    // alone.
    GetTables()._npcDictionary.insert_or_assign(identity, npc);
  } else {
    Claim(GetTables()._npcDictionary, identity, npc);
  }
}

void Deregister(NpcIdentity identity, Ref<VPNpc> npc) {
  RemoveIfHeldBy(GetTables()._npcDictionary, identity, npc);
}

bool GetReference(NpcIdentity identity, Ref<VPNpc>& npc) {
  // The extra test turns an entry whose character has died into a miss.
  return Find(GetTables()._npcDictionary, identity, npc) && npc;
}

bool GetReference(Roommate roommate, Ref<VPNpc>& npc) {
  // Translates the roommate to an identity first, so any roommate asked for needs an entry in that
  // map.
  return GetReference(RoommateCoordinator::roommatesToIdents.at(roommate), npc);
}

void Register(RatVentId id, Ref<RatVent> vent) { Claim(GetTables()._ratDictionary, id, vent); }

void Deregister(RatVentId id, Ref<RatVent> vent) {
  RemoveIfHeldBy(GetTables()._ratDictionary, id, vent);
}

bool GetReference(RatVentId id, Ref<RatVent>& vent) {
  return Find(GetTables()._ratDictionary, id, vent);
}

void Register(ObjectRegistryId id, Ref<LookupableObject> object) {
  Claim(GetTables()._registeredObjDictionary, id, object);
}

void Deregister(ObjectRegistryId id, Ref<LookupableObject> object) {
  RemoveIfHeldBy(GetTables()._registeredObjDictionary, id, object);
}

bool GetReference(ObjectRegistryId id, Ref<LookupableObject>& object) {
  return Find(GetTables()._registeredObjDictionary, id, object);
}

void Register(InteriorElevatorId id, Ref<InteriorElevator> elevator) {
  Claim(GetTables()._elevatorDictionary, id, elevator);
}

void Deregister(InteriorElevatorId id, Ref<InteriorElevator> elevator) {
  RemoveIfHeldBy(GetTables()._elevatorDictionary, id, elevator);
}

bool GetReference(InteriorElevatorId id, Ref<InteriorElevator>& elevator) {
  return Find(GetTables()._elevatorDictionary, id, elevator);
}

void Register(Ref<Object> key, Ref<Object> value) {
  Claim(GetTables()._objectDirectory, key, value);
}

void Deregister(Ref<Object> key, Ref<Object> value) {
  RemoveIfHeldBy(GetTables()._objectDirectory, key, value);
}

// Skips the holder check, so it also drops an entry that someone else has since claimed. An
// unknown key is a no-op.
void Deregister(Ref<Object> key) { GetTables()._objectDirectory.erase(key); }

bool GetReference(Ref<Object> key, Ref<Object>& value) {
  return Find(GetTables()._objectDirectory, key, value);
}

}  // namespace vp::VPDirectory
