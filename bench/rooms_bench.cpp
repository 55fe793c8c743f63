// The room manager's work after each frame, in a row of rooms with a camera in the first doorway.

#include <benchmark/benchmark.h>

#include "engine/content/content.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr float kRoomLength = 10.0f;

Ref<SceneObject> AddChild(SceneObject& parent, Vec3 position = {}) {
  const Ref<SceneObject> child = SceneObject::Create("Item", parent.GetTransform());
  child->GetTransform()->SetLocalPosition(position);
  return child;
}

// Each exit is shared by two rooms: one pass makes it at the room's far end and sets roomA, the
// next takes it as its entrance and fills in roomB. The first room thus has a null entrance, and
// the last exit keeps roomB unset.
void AddRooms(SceneObject& stage, int count) {
  Ref<VPPortal> entrance;
  for (int i = 0; i < count; ++i) {
    const Ref<SceneObject> object = AddChild(stage, {0, 0, i * kRoomLength});
    object->SetLayer(VPRoom::outsideRoomTriggerLayer());
    const Ref<BoxCollider> volume = object->AddComponent<BoxCollider>();
    volume->SetTrigger(true);
    // One unit longer than the spacing, so neighbours overlap around their doorway: room 0 reaches
    // z = 5.5 and room 1 starts at 4.5, with the portal at 5.
    volume->SetSize(Vec3::Splat(kRoomLength + 1.0f));

    const Ref<VPPortal> exit = AddChild(*object, {0, 0, kRoomLength / 2})->AddComponent<VPPortal>();
    exit->GetTransform()->SetEuler({0, 180, 0});
    const Ref<VPRoom> room = object->AddComponent<VPRoom>();
    room->outside = true;
    room->roomProperties = object->AddComponent<EnvironmentProperties>();
    room->boundingVolumes = {volume};
    room->defaultGeo = {AddChild(*object)};
    room->staticConnectedPortals = {entrance, exit};
    exit->roomA = room;
    if (entrance) entrance->roomB = room;
    entrance = exit;
  }
}

void AddMovingObjects(SceneObject& stage, int count) {
  for (int i = 0; i < count; ++i) {
    // At 1.5 apart, 100 objects end at z = 148.5, within room 15 (145 to 155), so the rooms beyond
    // it hold none.
    const Ref<SceneObject> object = AddChild(stage, {0, 1, i * 1.5f});
    object->AddComponent<RigidBody>();
    object->AddComponent<SphereCollider>();
    object->AddComponent<VPObject>()->sleepRbOnStart = false;
  }
}

void AfterFramePipeline(benchmark::State& state) {
  Content::Open(Content::GetBundledFolder());
  VPGlobals::I = Create<VPGlobals>();
  const Ref<SceneObject> stage = SceneObject::Create("Stage");
  // Everything below is wired up while the stage is inactive and switched on in one go, so no room
  // is active with half its portals set.
  stage->SetActive(false);
  stage->AddComponent<VPTimeInfo>();
  stage->AddComponent<EnvironmentPropertiesController>();
  const Ref<VPRoomManager> manager = stage->AddComponent<VPRoomManager>();
  const Ref<SceneObject> rig = AddChild(*stage, {0, 0, kRoomLength / 2 - 0.5f});
  const Ref<Camera> camera = AddChild(*AddChild(*rig))->AddComponent<Camera>();
  AddRooms(*stage, state.range(0));
  AddMovingObjects(*stage, state.range(1));
  stage->SetActive(true);
  VPCameraAccess::Get().SetMainCamera(camera);
  for (int i = 0; i < 3; ++i) Frame::Run(Time::kSimulatedFrame);
  // This leaves the timed loop without passes, but the cleanup below it still runs.
  if (!manager->localPlayerRoom) state.SkipWithError("The camera is in no room");

  // No frame runs between passes, so the figure covers these two calls alone.
  for (auto _ : state) {
    manager->UpdateRooms();
    manager->SchedulePortalJobs();
  }
  Destroy(stage);
  Destroy(VPGlobals::I);
  Frame::Run(Time::kSimulatedFrame);
}
// The pairs change one number at a time: 20/0 against 20/100 shows what moving objects add, 20/100
// against 200/100 what rooms add.
BENCHMARK(AfterFramePipeline)
    ->Name("Rooms/AfterFrame")
    ->ArgNames({"rooms", "moving"})
    ->Args({20, 0})
    ->Args({20, 100})
    ->Args({200, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp
