/*
 * Builds a trigger object for each accepted body by copying the colliders of BaseTrigger, then
 * merges their reports into one enter and one exit event. At the start it generates the copies, or
 * only subscribes to them if generatedObjects is already set. Each report sets or clears that
 * body's bit in occupiedSubTriggers, which decides whether an event goes out. The copies are built
 * under an inactive container, which is switched on once they are configured.
 */
#include "game/core/components/presence/ws_player_collision_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/game_layers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/vehicles/headset/hazards/headset_collision_trigger.h"

namespace vp {
namespace {

using Types = WSPlayerCollisionTrigger::WSPlayerCollisionTypes;

/// The object's colliders alone, at its pose, under `container`, which must be inactive so that
/// nothing else on the copy wakes.
Ref<SceneObject> CopyColliders(SceneObject& original, Transform& container) {
  const Ref<SceneObject> copy = Instantiate(Ref<SceneObject>(original), container);
  ZoExtensions::DestroyChildren(*copy);
  // This has to come before the copy leaves the inactive container: under the original's parent,
  // which may be active, the other components could wake.
  for (Ref<Component> component : copy->FindComponents<Component>()) {
    if (!component.As<Collider>() && !component.As<Transform>()) DestroyImmediately(component);
  }
  const Transform& from = *original.GetTransform();
  Transform& to = *copy->GetTransform();
  // A detour through the original's parent: there, the same local pose means the same world pose,
  // which the second call then keeps inside the container.
  to.SetParent(from.GetParent(), Keep::LocalPose);
  to.SetParent(container, Keep::WorldPose);
  return copy;
}

}  // namespace

VP_DESCRIBE(WSPlayerCollisionTrigger, Component) {
  VP_FIELDS(SupportedCollisions, OnPlayerEnter, OnPlayerExit, BaseTrigger, generatedObjects,
            headsetTrigger, mechTrigger, databodyTrigger);
  VP_OPERATIONS(GenerateSubScripts);
}

void WSPlayerCollisionTrigger::WhenStarted() {
  if (generatedObjects) {
    ListenToSubTriggers();
  } else {
    GenerateSubScripts();
  }
}

void WSPlayerCollisionTrigger::GenerateSubScripts() {
  if (!generatedObjects) generatedObjects = ZoExtensions::EmptyChild(*GetTransform(), "Generated");
  ZoExtensions::DestroyChildren(*generatedObjects);
  // These bits belonged to the destroyed copies. One left over would keep the volume occupied, and
  // the next entry would raise nothing.
  occupiedSubTriggers = 0;

  generatedObjects->SetActive(false);
  databodyTrigger = Generate<DataBodyCollisionTrigger>(
      Types::StandaloneDataBody, "Databody Trigger", GameLayers::kInteriorTrigger);
  mechTrigger =
      Generate<MechCollisionTrigger>(Types::Mech, "Mech Trigger", GameLayers::kMechWalkable);
  headsetTrigger = Generate<HeadsetCollisionTrigger>(Types::Headset, "Headset Trigger",
                                                     GameLayers::kMechWalkable);
  if (databodyTrigger) databodyTrigger->AllowInteriorDataBody = false;
  generatedObjects->SetActive(true);
  ListenToSubTriggers();
}

template <class Trigger>
Ref<Trigger> WSPlayerCollisionTrigger::Generate(Types type, std::string name, int layer) {
  // With a value of 5, data body and headset, the mech's test is 5 & 2 = 0, so it gets no trigger.
  if ((int(SupportedCollisions) & int(type)) == 0) return nullptr;
  const Ref<SceneObject> copy =
      CopyColliders(*BaseTrigger->GetSceneObject(), *generatedObjects->GetTransform());
  copy->SetName(std::move(name));
  copy->SetLayer(layer);
  return copy->AddComponent<Trigger>();
}

template <class Trigger>
void WSPlayerCollisionTrigger::Listen(Ref<Trigger> trigger,
                                      void (WSPlayerCollisionTrigger::*onEnter)(),
                                      void (WSPlayerCollisionTrigger::*onExit)()) {
  if (!trigger) return;
  trigger->OnPlayerEnter.AddUnique(*this, onEnter);
  trigger->OnPlayerExit.AddUnique(*this, onExit);
}

void WSPlayerCollisionTrigger::ListenToSubTriggers() {
  Listen(databodyTrigger, &WSPlayerCollisionTrigger::OnDataBodyEnter,
         &WSPlayerCollisionTrigger::OnDataBodyExit);
  Listen(mechTrigger, &WSPlayerCollisionTrigger::OnMechEnter,
         &WSPlayerCollisionTrigger::OnMechExit);
  Listen(headsetTrigger, &WSPlayerCollisionTrigger::OnHeadsetEnter,
         &WSPlayerCollisionTrigger::OnHeadsetExit);
}

// For example, the mech enters (0 to 2) and OnPlayerEnter is raised; the headset enters (2 to 6)
// and the mech leaves (6 to 4), both silently; the headset leaves (4 to 0) and OnPlayerExit is
// raised.
void WSPlayerCollisionTrigger::OnSubTriggerEnter(Types type) {
  const bool wasOccupied = IsOccupied();
  occupiedSubTriggers |= int(type);
  if (!wasOccupied) OnPlayerEnter.Raise();
}

void WSPlayerCollisionTrigger::OnSubTriggerExit(Types type) {
  occupiedSubTriggers &= ~int(type);
  if (!IsOccupied()) OnPlayerExit.Raise();
}

}  // namespace vp
