#pragma once

#include "engine/scene/scene.h"

namespace vp {

/// The inner workings that the scene kernel's files and the content loader share. Nothing else
/// includes this.
struct Kernel {
  enum Hook { kEveryFrame, kEveryPhysicsStep, kAfterFrame, kTriggerStay, kCollisionStay };

  // object.cpp
  /// From now on references to it test false.
  static void Retire(Object& object);
  static void FreeRetired();

  // hierarchy.cpp
  /// An object in no scene.
  static SceneObject& NewObject(std::string name, Transform* parent);
  /// Attaches without waking.
  static void Attach(SceneObject& object, Component& component);
  /// Moves a tree under `parent`, or else to the top of `scene`, and runs no hook.
  static void Link(SceneObject& object, Transform* parent, Scene* scene);
  static void Reparent(SceneObject& object, Transform* parent, Scene* scene, Keep keep);
  static bool Visit(const SceneObject& top, Search search, FunctionRef<bool(SceneObject&)> visit);
  /// What tells two components of one class apart in content: "open" in "VPAudioEvent#open".
  static const std::string& GetContentLabel(const Component& component);
  static void SetContentLabel(Component& component, std::string_view label);

  // activation.cpp
  /// Brings the active flags of these trees up to date, then runs the hooks that follow from it.
  static void RefreshActive(std::span<const Ref<SceneObject>> tops);
  /// Runs whichever of the wake, enable and disable hooks the component is due.
  static void Reconcile(Component& component);
  static void RunStarts();
  static void RunFrameHook(Hook hook);
  static void MarkIdle(Component& component, Hook hook);
  static bool IsIdle(const Component& component, Hook hook) {
    return component.idleHooks & 1 << hook;
  }
  /// Calls `hook` on the woken components of an object, or of the trees under several.
  static void Notify(SceneObject& object, const char* name, FunctionRef<void(Component&)> hook);
  static void NotifyTrees(std::span<const Ref<SceneObject>> tops, Search search, const char* name,
                          FunctionRef<void(Component&)> hook);
  static void NotifyFocusChanged(bool hasFocus);
  static void NotifyQuitting();
  static void NotifyParentChanged(SceneObject& object);
  static void NotifyLayerChanged(SceneObject& object);

  // destruction.cpp
  static void DestroyTogether(std::span<const Ref<Object>> objects);
  static void DestroyDue();
  /// Takes a tree that a destroy hook moved to safety off the dying list.
  static void Rescue(SceneObject& object);

  // instantiate.cpp
  /// A copy in no scene, under `parent` if given. No hook has run, not even `WhenLoaded`.
  static SceneObject& CopyTree(const SceneObject& original, Transform* parent);

  // scene.cpp
  static void AdvanceSceneOperations();
  static void DestroyScenes(std::span<const Ref<Scene>> scenes);
  static void DestroyAllScenes();
  static std::vector<Ref<SceneObject>> GetAllTopObjects();

  // routine.cpp
  static void StepRoutines(Wait::Kind phase);

  // time.cpp
  static void AdvanceClocks(float elapsed);
  /// False when the frame has no step left to run.
  static bool BeginPhysicsStep();
  static void EndPhysicsStep();

  // frame.cpp
  static void RunQuitTasks();

 private:
  static void Enlist(Component& component);
  static void Unlist(Component& component, Hook hook);
  static void MarkDying(SceneObject& object, std::vector<Ref<Component>>& components);
  static void RunDestroyHooks(std::span<const Ref<Component>> components);
  static void RetireTree(SceneObject& object);
  static void RetireAll(std::span<const Ref<Object>> objects);
};

}  // namespace vp
