#include "game/vehicles/headset/entry/enter_headset_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(EnterHeadsetController, Component) {}

void EnterHeadsetController::WhenWoken() { instance = this; }

void EnterHeadsetController::WhenDestroyed() {
  if (instance == this) instance = nullptr;
}

void EnterHeadsetController::AddRestricter(Ref<SceneObject> restricter) {
  if (!instance || std::ranges::count(instance->restricters, restricter) > 0) return;
  instance->restricters.push_back(restricter);
}

void EnterHeadsetController::RemoveRestricter(Ref<SceneObject> restricter) {
  if (instance) std::erase(instance->restricters, restricter);
}

std::vector<Ref<SceneObject>> EnterHeadsetController::GetActiveRestricters() {
  return instance ? instance->restricters : std::vector<Ref<SceneObject>>{};
}

}  // namespace vp
