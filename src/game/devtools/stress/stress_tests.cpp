/*
 * Times competing ways of doing the same job and logs the results: sorting arrays of ray hits,
 * hashing strings and activating objects. TimeOf wraps a batch of work in a stopwatch, and the
 * longer suites are routines that pause between batches, so the load is spread over several
 * frames. Runs start from a key, a flag or an operation, on data prepared beforehand. The
 * remaining components check a parent chain and rewrite a mesh on a key press.
 */
#include "game/devtools/stress/stress_tests.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/animation/name_hash.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/core/text/text_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(ArraySortStressTest, Component) { VP_FIELDS(numArrays, numElements); }
VP_DESCRIBE(HashStressTest, Component) { VP_FIELDS(numIterations, lengthRange, runTestsFlag); }
VP_DESCRIBE(SetActiveGentleStressTest, Component) {
  VP_FIELDS(numIterations, testTargets);
  VP_OPERATIONS(RunTests);
}
VP_DESCRIBE(WrenLoggerStressTest, Component) { VP_FIELDS(numReps); }
VP_DESCRIBE(HeirarchyPerformanceTester, Component) {}
VP_DESCRIBE(MeshSetVerticesTest, Component) {
  VP_FIELDS(m);
  VP_OPERATIONS(CacheMesh, ModifyVerts);
}

namespace {

constexpr float kMaxHitDistance = 100.0f;
constexpr float kVertexJitter = 0.05f;
constexpr int kFirstCharacter = 32;
constexpr int kCharacterSpan = 93;

float DistanceOf(const RayHit& hit) { return hit.distance; }

template <class Key>
void GenericQuickSort(std::vector<RayHit>& hits, int l, int r, const Key& key) {
  // Also covers an empty vector, for which callers pass 0 and -1.
  if (l >= r) return;
  // Taken as a value, because the swaps below move the element it came from.
  const float pivot = key(hits[r]);
  int a = l;
  for (int i = l; i <= r; ++i) {
    if (key(hits[i]) <= pivot) std::swap(hits[i], hits[a++]);
  }
  // The pivot itself passes the test last and lands at a - 1, its final place, so both halves
  // leave it out. This also makes each half smaller than the range, which ends the recursion.
  GenericQuickSort(hits, l, a - 2, key);
  GenericQuickSort(hits, a, r, key);
}

/// The sorter class that other code shares, with its key.
class HitSorter {
 public:
  explicit HitSorter(std::function<float(const RayHit&)> key) : key(std::move(key)) {}
  void Sort(std::vector<RayHit>& hits) const {
    GenericQuickSort(hits, 0, static_cast<int>(hits.size()) - 1, key);
  }

 private:
  // Type-erased, so each key read goes through std::function, a cost that the plain template call
  // does not have.
  std::function<float(const RayHit&)> key;
};

template <class Work>
double TimeOf(Stopwatch& stopwatch, const Work& work) {
  // Restarting first lets one stopwatch serve several measurements without their times adding up.
  stopwatch.Restart();
  work();
  return stopwatch.Stop();
}

}  // namespace

void ArraySortStressTest::QuickSort(std::vector<RayHit>& hits, int l, int r) {
  GenericQuickSort(hits, l, r, DistanceOf);
}

void ArraySortStressTest::WhenStarted() {
  // Each set gets random distances of its own, so the sets match in size but not in content.
  for (HitSet* set : {&linqHits, &arraySortHits, &quickSortHits, &genericQuickSortHits}) {
    set->assign(numArrays, std::vector<RayHit>(numElements));
    for (std::vector<RayHit>& hits : *set) {
      for (RayHit& hit : hits) hit.distance = Random::Range(0.0f, kMaxHitDistance);
    }
  }
}

void ArraySortStressTest::EveryFrame() {
  if (Input::WasKeyPressed(Key::Space)) RunTests();
}

void ArraySortStressTest::RunTests() { StartRoutine(C_RunTests()); }

Routine ArraySortStressTest::C_RunTests() {
  const auto byDistance = [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; };
  msResults[0] = TimeOf(stopwatch, [&] {
    for (std::vector<RayHit>& hits : linqHits) {
      // The copy is made inside the timed block, so its cost is part of the first result.
      std::vector<RayHit> ordered(hits);
      std::ranges::stable_sort(ordered, byDistance);
      hits = std::move(ordered);
    }
  });
  // Gives control back between tests, so that the whole suite does not run within a single frame.
  // Report comes last, once all five slots are filled.
  co_yield Wait::Seconds(0.01f);
  msResults[1] = TimeOf(stopwatch, [&] {
    for (std::vector<RayHit>& hits : arraySortHits) std::ranges::sort(hits, byDistance);
  });
  co_yield Wait::Seconds(0.04f);
  msResults[2] = TimeOf(stopwatch, [&] {
    for (std::vector<RayHit>& hits : quickSortHits) {
      QuickSort(hits, 0, static_cast<int>(hits.size()) - 1);
    }
  });
  co_yield Wait::Seconds(0.05f);
  msResults[3] = TimeOf(stopwatch, [&] {
    for (std::vector<RayHit>& hits : genericQuickSortHits) {
      GenericQuickSort(hits, 0, static_cast<int>(hits.size()) - 1, DistanceOf);
    }
  });
  co_yield Wait::Seconds(0.1f);
  const HitSorter classBasedHitSorter(DistanceOf);
  msResults[4] = TimeOf(stopwatch, [&] {
    for (std::vector<RayHit>& hits : quickSortHits) classBasedHitSorter.Sort(hits);
  });
  co_yield Wait::Seconds(0.05f);
  Report();
}

void ArraySortStressTest::Report() const {
  Log::Info("Test 1: {0} ordered copies of {1} each took {2} ms", numArrays, numElements,
            msResults[0]);
  Log::Info("Test 2: {0} array sorts of {1} each took {2} ms", numArrays, numElements,
            msResults[1]);
  Log::Info("Test 3: {0} Quicksorts of {1} each took {2} ms", numArrays, numElements, msResults[2]);
  Log::Info("Test 4: {0} GenericQuickSorts of {1} each took {2} ms", numArrays, numElements,
            msResults[3]);
  Log::Info("Test 5: {0} class-based GenericQuickSorts of {1} each took {2} ms", numArrays,
            numElements, msResults[4]);
}

// Uses no random source: the same count and range give the same strings, so runs can be compared.
// A negative count gives an empty list.
std::vector<std::string> HashStressTest::MakeTestStrings(int count, MinMaxRange range) {
  std::vector<std::string> strings;
  strings.reserve(std::max(count, 0));
  int g = 7;
  for (int i = 0; i < count; ++i) {
    // Lengths cycle through eleven steps from one end of the range to the other. For a range of 5
    // to 15, strings 0 to 10 are 5 to 15 characters long and string 11 has 5 again.
    const float t = static_cast<float>(i % 11) / 10.0f;
    // Halves round to the even length.
    const auto length = static_cast<int>(std::nearbyint(range.Lerp(t)));
    std::string text;
    for (int c = 0; c < length; ++c) {
      // Adds the last digit, so 7 becomes 14, then 18, then 26. The last digit then cycles through
      // 4, 8, 6 and 2 and is never 0, so the value keeps growing. It carries on from string to
      // string, which makes them differ.
      g += g % 10;
      // The remainder is 0 to 92, so the codes run from 32 to 124, within printable ASCII. The
      // values 14, 18 and 26 give 46, 50 and 58, the characters ".2:".
      text += static_cast<char>(g % kCharacterSpan + kFirstCharacter);
    }
    strings.push_back(std::move(text));
  }
  return strings;
}

void HashStressTest::WhenStarted() { testStrings = MakeTestStrings(numIterations, lengthRange); }

void HashStressTest::EveryFrame() {
  // Reads the flag and clears it in one step, so setting it once starts one run.
  if (!std::exchange(runTestsFlag, false)) return;
  StartRoutine(C_RunTests());
}

Routine HashStressTest::C_RunTests() {
  co_yield Wait::NextFrame();
  // Sized before timing, so that the tests write by index and no allocation is measured here.
  getHashHashes.assign(testStrings.size(), 0);
  const auto stringHash = [](const std::string& s) {
    return static_cast<int>(std::hash<std::string>{}(s));
  };
  const auto parameterHash = [](const std::string& s) { return NameHash::Of(s); };
  // Lower-casing happens inside the timed call, so its cost is included. The lower-cased string
  // test and both case-insensitive ones do the same work. The entries refer to the two lambdas
  // above, which live in the routine's frame and so outlast its pauses.
  const std::pair<const char*, std::function<int(const std::string&)>> tests[] = {
      {"String hash", stringHash},
      {"Parameter hash", parameterHash},
      {"Lower-cased string hash", [&](const std::string& s) { return stringHash(ToLowerCase(s)); }},
      {"Lower-cased parameter hash",
       [&](const std::string& s) { return parameterHash(ToLowerCase(s)); }},
      {"Case-insensitive hash", [&](const std::string& s) { return stringHash(ToLowerCase(s)); }},
      {"Invariant case-insensitive hash",
       [&](const std::string& s) { return stringHash(ToLowerCase(s)); }},
  };
  Stopwatch stopwatch;
  for (size_t test = 0; test < std::size(tests); ++test) {
    if (test > 0) co_yield Wait::Seconds(0.1f);
    const auto& [name, hash] = tests[test];
    const double ms = TimeOf(stopwatch, [&] {
      for (size_t i = 0; i < testStrings.size(); ++i) getHashHashes[i] = hash(testStrings[i]);
    });
    Log::Info("{0} test took {1}", name, ms);
  }
}

void SetActiveGentleStressTest::RunTests() {
  // Targets are drawn in turn, so a test without any would have none to draw.
  if (testTargets.empty()) {
    Log::Error("{} has no test targets", GetLabel());
    return;
  }
  StartRoutine(C_RunTests());
}

Routine SetActiveGentleStressTest::C_RunTests() {
  co_yield Wait::NextFrame();
  Stopwatch stopwatch;
  const auto target = [this](int i) -> SceneObject& {
    // Takes the targets in rotation: with three, iterations 0 to 4 use 0, 1, 2, 0, 1. An empty
    // list would divide by zero, which is why RunTests turns it away.
    return *testTargets[i % static_cast<int>(testTargets.size())];
  };
  const double direct = TimeOf(stopwatch, [&] {
    for (int i = 0; i < numIterations; ++i) target(i).SetActive(true);
  });
  Log::Info("Test {0} test took {1}", "Non-Gentle SetActive", direct);
  co_yield Wait::Seconds(0.1f);
  // Runs after the direct pass, so the targets that pass reached have already been set active.
  const double gentle = TimeOf(stopwatch, [&] {
    for (int i = 0; i < numIterations; ++i) ZoExtensions::SetActiveGentle(target(i), true);
  });
  Log::Info("Test {0} test took {1}", "Gentle SetActive", gentle);
  co_yield Wait::Seconds(0.1f);
}

void WrenLoggerStressTest::EveryFrame() {
  if (!Input::WasKeyPressed(Key::Space)) return;
  // The recorder is compiled out of the game, so each batch is empty.
  Stopwatch stopwatch;
  const double plain = TimeOf(stopwatch, [] {});
  Log::Info("{0} wren logs took {1} ms", numReps, plain);
  const double empty = TimeOf(stopwatch, [] {});
  Log::Info("{0} wren logs: empty string took {1}", numReps, empty);
  const double null = TimeOf(stopwatch, [] {});
  Log::Info("{0} wren logs: null string ms took {1}", numReps, null);
}

void HeirarchyPerformanceTester::EveryFrame() {
  if (!Input::WasKeyPressed(Key::Space)) return;
  const Ref<VPMech> mech = VPPlayerGlobals::I ? VPPlayerGlobals::I->mech : nullptr;
  // Without a mech or its static interior there is nothing to compare with, so the key press has
  // no effect.
  if (!mech || !mech->staticMechInterior) return;
  if (ZoExtensions::DoesParentChainContain(*GetTransform(),
                                           mech->staticMechInterior->GetTransform())) {
    Log::Error("Bang");
  }
}

void MeshSetVerticesTest::CacheMesh() {
  const Ref<MeshRenderer> renderer = GetSceneObject()->FindComponent<MeshRenderer>();
  // The renderer is given its own copy, so later edits leave the mesh it had before alone.
  // Positions and triangles are then cached as the unmodified source for ModifyVerts.
  m = Instantiate(renderer->GetMesh());
  renderer->SetMesh(m);
  vertices = m->GetPositions();
  tris = m->GetTriangles();
}

// Only prepares data; the mesh changes when a key is pressed in EveryFrame. It starts from the
// cached positions, so repeated calls do not add up their offsets, and CacheMesh has to run first.
void MeshSetVerticesTest::ModifyVerts() {
  modVerts.clear();
  for (const Vec3 vertex : vertices)
    modVerts.push_back(vertex + Random::UnitVector() * kVertexJitter);
  modTris.assign(tris.size(), 0);
  const int triangles = static_cast<int>(tris.size()) / 3;
  for (int j = 0; j + 3 < static_cast<int>(tris.size()); j += 3) {
    // Picks a whole triangle and turns it into the index of its first corner: 12 indices make 4
    // triangles, so k is 0, 3, 6 or 9.
    const int k = 3 * Random::Range(0, triangles);
    for (int corner = 0; corner < 3; ++corner) {
      modTris[j + corner] = tris[k + corner];
      modTris[k + corner] = tris[j + corner];
    }
  }
}

void MeshSetVerticesTest::EveryFrame() {
  // Nothing is applied until a mesh is set. Positions and triangles have separate keys, so either
  // can be uploaded alone.
  if (!m) return;
  if (Input::WasKeyPressed(Key::Space)) m->Edit().positions = modVerts;
  if (Input::WasKeyPressed(Key::Enter)) m->SetTriangles(modTris);
}

}  // namespace vp
