/*
 * Supplies environment sets to rendering in two independent ways. One component submits the set it
 * finds to the shared controller, on being enabled and again each frame, flagged as inside or
 * outside, and can hand that set over to a newly built room. The other keeps an authored set
 * untouched and rebuilds a dynamic copy from it each frame, moved part of the way toward the room
 * manager's outside set. Because the authored set is the starting point every time, the blend
 * never accumulates.
 */
#include "game/render/environment/environment_pushers.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/visuals/klb_point.h"
#include "game/rooms/vp_room.h"

namespace vp {
namespace {

constexpr int kOutsideRoomPriority = 100;  // yields to every other room
constexpr float kRoomTriggerSide = 100.0f;
/// How far from the outside's light toward its shadow the main room's shadow lies.
constexpr float kOutsideShadowDepth = 0.8f;

}  // namespace

VP_DESCRIBE(EnvironmentPropertiesPusher, Component) {
  VP_FIELDS(inside, outside, myLights);
  VP_OPERATIONS(PushProperties, PopMyLights, ConvertToVPRoom);
}

void EnvironmentPropertiesPusher::WhenEnabled() { PushProperties(); }

void EnvironmentPropertiesPusher::EveryFrame() { PushProperties(); }

Ref<EnvironmentProperties> EnvironmentPropertiesPusher::GetProperties() {
  if (!cachedProperties) cachedProperties = FindComponent<EnvironmentProperties>();
  return cachedProperties;
}

void EnvironmentPropertiesPusher::PushProperties() {
  const auto controller = EnvironmentPropertiesController::instance;
  if (!controller) return;
  // The flags are independent: with both on, the same set is submitted twice, once for each space.
  if (inside) controller->IngestProperties(GetProperties(), true);
  if (outside) controller->IngestProperties(GetProperties(), false);
}

void EnvironmentPropertiesPusher::PopMyLights() {
  myLights = FindAllInChildren<KLB_Point>(Search::IncludeInactive);
}

void EnvironmentPropertiesPusher::ConvertToVPRoom() {
  const Transform& self = *GetTransform();
  const Ref<SceneObject> roomObject = SceneObject::Create("ROOM_" + GetName(), self.GetParent());
  // A parented object shares its parent's scene, but a root object has to be moved into this one's
  // scene explicitly.
  if (!self.GetParent()) Scenes::MoveToScene(*roomObject, *GetSceneObject()->GetScene());
  // Kept inactive until the volume, set and priority are filled in, so the room is first enabled
  // with all of them in place.
  roomObject->SetActive(false);
  roomObject->GetTransform()->SetLocalPose(self.GetLocalPosition(), self.GetLocalRotation());
  roomObject->GetTransform()->SetLocalScale(self.GetLocalScale());

  const Ref<SceneObject> trigger = SceneObject::Create("Trigger0", roomObject->GetTransform());
  // With both flags on, outside wins, here and for the priority.
  trigger->SetLayer(Layers::FromName(outside ? "OutsideRoomBounds" : "InsideRoomBounds"));
  const Ref<BoxCollider> box = trigger->AddComponent<BoxCollider>();
  const Vec3 scale = self.GetLossyScale();
  box->SetTrigger(true);
  // Cancels the inherited scale: at a world scale of 2 the box is 50 locally and still spans 100
  // in the world.
  box->SetSize(Vec3(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z) * kRoomTriggerSide);

  const Ref<VPRoom> room = roomObject->AddComponent<VPRoom>();
  room->boundingVolumes = {box};
  room->outside = outside;
  room->roomProperties = GetProperties();
  room->basePriority = outside ? kOutsideRoomPriority : 1;
  roomObject->SetActive(true);
  SetEnabled(false);
}

VP_DESCRIBE(MainRoomEnvironmentSetter, Component) {
  VP_FIELDS(staticPropertiesStore, dynamicProperties);
}

void MainRoomEnvironmentSetter::WhenWoken() {
  if (!dynamicProperties) dynamicProperties = FindComponent<EnvironmentProperties>();
  // The copy also fills the fields that TakeOnOutside never writes. That method dereferences both
  // sets unchecked, so the component turns itself off when either is missing.
  if (staticPropertiesStore && dynamicProperties) {
    dynamicProperties->CopyFrom(*staticPropertiesStore);
  } else {
    SetEnabled(false);
  }
}

void MainRoomEnvironmentSetter::EveryFrame() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<EnvironmentProperties> outside = rooms ? rooms->GetOutsideProps() : nullptr;
  // Without an outside set the dynamic one keeps its latest values.
  if (!outside) return;
  TakeOnOutside(*outside, Duzu9000::i ? Duzu9000::i->percentOutsidePropertiesToUse
                                      : Duzu9000::kDefaultOutsideShare);
}

void MainRoomEnvironmentSetter::TakeOnOutside(const EnvironmentProperties& outside, float share) {
  using Set = EnvironmentProperties;
  const Set& authored = *staticPropertiesStore;
  Set& result = *dynamicProperties;
  for (auto color : {&Set::nearHorizonColor, &Set::farHorizonColor, &Set::nearApexColor,
                     &Set::farApexColor, &Set::sceneLightColor, &Set::rimColorA, &Set::rimColorB}) {
    // An authored channel of 0.2, an outside one of 0.6 and a share of 0.25 give 0.3, in this
    // frame and in every later one.
    result.*color = Lerp(authored.*color, outside.*color, share);
  }
  // With an outside light of 1.0 and shadow of 0.5, this gives 0.6, a little brighter than the
  // outside's own shadow.
  const Color shadow = Lerp(outside.sceneLightColor, outside.sceneShadowColor, kOutsideShadowDepth);
  result.sceneShadowColor = Lerp(authored.sceneShadowColor, shadow, share);
  result.rimIntensity = Math::Lerp(authored.rimIntensity, outside.rimIntensity, share);
  result.rimDirection = Slerp(authored.rimDirection, outside.rimDirection, share);
}

}  // namespace vp
