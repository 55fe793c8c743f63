#include "engine/input/script/script_steps.h"

#include "engine/content/class_info.h"
#include "engine/scene/scene.h"

namespace vp::ScriptSteps {
namespace {

constexpr char kClassPrefix = '@';

Ref<Object> Find(std::string_view name, Search search) {
  if (!name.starts_with(kClassPrefix)) return Scenes::FindObject(name, search);

  const ClassInfo& wanted = *ClassInfo::Find(name.substr(1));
  for (Ref<Component> component : FindAllInScenes<Component>(search)) {
    if (component->GetClass().IsA(wanted)) return component;
  }
  return nullptr;
}

}  // namespace

Routine Do(std::function<void()> action) {
  action();
  co_return;
}

Routine WaitFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) co_yield Wait::NextFrame();
}

Ref<Object> FindNamed(const std::string& name) {
  const Ref<Object> active = Find(name, Search::ActiveOnly);
  return active ? active : Find(name, Search::IncludeInactive);
}

Ref<Transform> GetNamedTransform(const std::string& name) {
  const Ref<Object> found = FindNamed(name);
  if (!found) Fail("there is no object \"{}\"", name);
  const Ref<Component> component = found.As<Component>();
  return component ? component->GetTransform() : found.As<SceneObject>()->GetTransform();
}

std::string TakeObjectName(ScriptLine& line) {
  const std::string name = line.TakeWord("an object");
  if (name.starts_with(kClassPrefix) && !ClassInfo::Find(std::string_view(name).substr(1))) {
    Fail("there is no class \"{}\"", name.substr(1));
  }
  return name;
}

}  // namespace vp::ScriptSteps
