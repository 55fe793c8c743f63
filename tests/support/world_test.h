#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/prelude.h"

namespace vp {

class Scene;

/// The fixture of every test that runs the engine. It opens the bundled content, makes a temporary
/// data folder, and fails the test on any error line that it did not expect. Each case has a
/// process of its own, so statics start fresh.
class WorldTest : public testing::Test {
 protected:
  WorldTest();
  ~WorldTest() override;

  /// Loads and wakes a scene from the JSON of its objects: one, or several with commas between.
  /// Throws when it does not load.
  static Ref<Scene> LoadObjects(std::string_view json);

  /// An object, active or not, by its name or the end of its path. Throws when there is none.
  static Ref<SceneObject> Find(std::string_view path);
  /// A component of that object. Throws when there is none.
  template <class T>
  static Ref<T> Find(std::string_view path) {
    return *Find(path)->FindComponent<T>();
  }

  /// A new active object at the top of the main scene, with one component.
  template <class T>
  static Ref<T> Spawn(std::string name = "Spawned") {
    return SceneObject::Create(std::move(name))->template AddComponent<T>();
  }

  /// Frames last 1/72 s of real time and have one physics step.
  static void RunFrames(int count = 1);
  static void RunSeconds(float seconds);
  /// Runs frames until the condition holds. False when it still does not after `timeout` seconds.
  [[nodiscard]] static bool RunUntil(FunctionRef<bool()> condition, float timeout = 10.0f);

  /// One or more error lines with this text must come before the test ends, or have come already.
  static void ExpectError(std::string text);
  /// How many lines of any level have contained the text.
  static int CountLogged(std::string_view text);

  /// How often `work` allocated on this thread.
  static int CountAllocations(FunctionRef<void()> work);
};

testing::AssertionResult IsNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f);
testing::AssertionResult IsNear(Quat actual, Quat expected, float degrees = 0.1f);

inline void PrintTo(Vec3 v, std::ostream* out) {
  *out << fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace vp
