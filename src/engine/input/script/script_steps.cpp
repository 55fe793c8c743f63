/*
 * Finds the scene objects that script steps name, and makes the simplest steps. A name is a class
 * behind `@`, a path with a star, or a plain path, and each kind has its own search. Active
 * objects are tried before inactive ones. The object from which stars are reckoned is kept as a
 * name in one static string, so it is looked up again at each star search and outlasts the step
 * that set it.
 */
#include "engine/input/script/script_steps.h"

#include "engine/content/class_info.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace vp::ScriptSteps {
namespace {

constexpr char kClassPrefix = '@';
constexpr char kWildcard = '*';

/// `*` stands for any run of characters.
bool NameMatches(std::string_view name, std::string_view pattern) {
  // The text before the first star must open the name; what follows the star is then tried at each
  // later position. For "door*_l" and "door_big_l" the rest "_l" fails at 4 and fits at 8. Going
  // as far as the name's size lets a star stand for nothing.
  const size_t star = pattern.find(kWildcard);
  if (star == std::string_view::npos) return name == pattern;
  if (!name.starts_with(pattern.substr(0, star))) return false;
  const std::string_view rest = pattern.substr(star + 1);
  for (size_t from = star; from <= name.size(); ++from) {
    if (NameMatches(name.substr(from), rest)) return true;
  }
  return false;
}

// Compares from the last name upwards, each further part with the direct parent. "Room/Lamp*" fits
// Lamp2 right under Room, wherever Room itself hangs. A star never reaches across a slash.
bool PathMatches(const SceneObject& object, std::string_view pattern) {
  const size_t slash = pattern.rfind('/');
  const std::string_view last =
      slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  if (!NameMatches(object.GetName(), last)) return false;
  if (slash == std::string_view::npos) return true;
  const Ref<Transform> parent = object.GetTransform()->GetParent();
  return parent && PathMatches(*parent->GetSceneObject(), pattern.substr(0, slash));
}

/// What a `*` is reckoned from; empty for the main camera.
std::string& NearestReference() {
  static std::string reference;
  return reference;
}

Vec3 GetReferencePosition() {
  if (!NearestReference().empty()) return GetNamedTransform(NearestReference())->GetPosition();
  const Ref<Camera> camera = Camera::GetMain();
  return camera ? camera->GetTransform()->GetPosition() : Vec3::Zero();
}

/// Of the objects that the pattern matches, the one nearest the reference.
Ref<Object> FindNearestMatch(std::string_view pattern, Search search) {
  const Vec3 eye = GetReferencePosition();
  Ref<Object> nearest;
  float best = Math::kInfinity;
  for (Ref<Transform> transform : FindAllInScenes<Transform>(search)) {
    if (!PathMatches(*transform->GetSceneObject(), pattern)) continue;
    // Squares suffice, since only the order of distances counts. Of equally near objects the first
    // one found stays.
    const float distance = DistanceSquared(transform->GetPosition(), eye);
    if (distance < best) {
      best = distance;
      nearest = transform->GetSceneObject();
    }
  }
  return nearest;
}

Ref<Object> Find(std::string_view name, Search search) {
  if (!name.starts_with(kClassPrefix)) {
    if (name.find(kWildcard) != std::string_view::npos) return FindNearestMatch(name, search);
    return Scenes::FindObject(name, search);
  }

  // The class must exist here, which `TakeObjectName` checks when the line is read.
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
  // A search by class answers a component and the others a scene object, so both kinds must lead
  // to a transform.
  const Ref<Component> component = found.As<Component>();
  return component ? component->GetTransform() : found.As<SceneObject>()->GetTransform();
}

Routine ParseNearest(ScriptLine& line) {
  std::string reference = line.Accept("camera") ? std::string() : TakeObjectName(line);
  // Finding a starred reference would need the reference position, which would need the reference
  // found, and so on without end.
  if (reference.find(kWildcard) != std::string::npos) {
    Fail("what a star is reckoned from cannot itself hold a star");
  }
  // The change waits for its turn as a step; made while parsing, it would also reach the steps
  // before this line.
  return Do([reference = std::move(reference)] { NearestReference() = reference; });
}

void ReckonNearestFromCamera() { NearestReference().clear(); }

std::string TakeObjectName(ScriptLine& line) {
  const std::string name = line.TakeWord("an object");
  if (name.starts_with(kClassPrefix) && !ClassInfo::Find(std::string_view(name).substr(1))) {
    Fail("there is no class \"{}\"", name.substr(1));
  }
  return name;
}

}  // namespace vp::ScriptSteps
