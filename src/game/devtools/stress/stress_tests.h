#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class Mesh;

/// Milliseconds between `Restart` and `Stop`.
class Stopwatch {
 public:
  void Restart() { started = std::chrono::steady_clock::now(); }
  double Stop() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

/// Times five ways of sorting ray-cast hits by distance, on the space key.
class ArraySortStressTest final : public Component {
 public:
  using HitSet = std::vector<std::vector<RayHit>>;

  void RunTests();
  /// The milliseconds of each test.
  const std::array<double, 5>& GetResults() const { return msResults; }
  /// Sorts [l, r] by distance in place.
  static void QuickSort(std::vector<RayHit>& hits, int l, int r);

  int numArrays = 32;
  int numElements = 32;

 private:
  VP_DESCRIBED(ArraySortStressTest);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_RunTests();
  void Report() const;

  HitSet linqHits;
  HitSet arraySortHits;
  HitSet quickSortHits;
  HitSet genericQuickSortHits;
  std::array<double, 5> msResults{};
  Stopwatch stopwatch;
};

/// Times six ways of hashing names, when its flag is set.
class HashStressTest final : public Component {
 public:
  /// The strings hashed: their lengths run through the range, rounded half to even.
  static std::vector<std::string> MakeTestStrings(int count, MinMaxRange lengthRange);

  int numIterations = 1000;
  MinMaxRange lengthRange{5.0f, 12.0f};
  bool runTestsFlag = false;

 private:
  VP_DESCRIBED(HashStressTest);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_RunTests();

  std::vector<std::string> testStrings;
  std::vector<int> getHashHashes;
  std::vector<int> animHashes;
  std::vector<int> shaderHashes;
};

/// Times setting the active flag directly against setting it only when it differs.
class SetActiveGentleStressTest final : public Component {
 public:
  /// Needs at least one target.
  void RunTests();

  int numIterations = 1000;
  std::vector<Ref<SceneObject>> testTargets;

 private:
  VP_DESCRIBED(SetActiveGentleStressTest);

  Routine C_RunTests();
};

/// Times batches of debug-recorder calls, which the game compiles out, on the space key.
class WrenLoggerStressTest final : public Component {
 public:
  int numReps = 10000;

 private:
  VP_DESCRIBED(WrenLoggerStressTest);

  void EveryFrame() override;
};

/// On the space key, complains when it lies inside the mech's interior.
class HeirarchyPerformanceTester final : public Component {
 private:
  VP_DESCRIBED(HeirarchyPerformanceTester);

  void EveryFrame() override;
};

/// Scrambles the vertices (space key) and the triangles (return key) of its mesh.
class MeshSetVerticesTest final : public Component {
 public:
  void CacheMesh();
  void ModifyVerts();

 private:
  VP_DESCRIBED(MeshSetVerticesTest);

  void EveryFrame() override;

  Ref<Mesh> m;
  std::vector<Vec3> vertices;
  std::vector<int> tris;
  std::vector<Vec3> modVerts;
  std::vector<int> modTris;
};

}  // namespace vp
