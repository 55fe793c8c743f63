// The scene kernel. Each case is one frame over 10,000 items, to be read against Floor/VirtualCall.

#include <benchmark/benchmark.h>

#include "engine/content/content.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"

namespace vp {
namespace {

// At 10,000 items, a case's microseconds divided by ten are nanoseconds per item: 50 microseconds
// mean 5 ns each.
constexpr int kItems = 10'000;

struct Tickable {
  virtual ~Tickable() = default;
  virtual void Tick() = 0;
};

struct PlainCounter final : Tickable {
  void Tick() override { ++count; }
  int count = 0;
};

class FrameCounter final : public Component {
  VP_DESCRIBED(FrameCounter);

  void EveryFrame() override { ++count; }
  int count = 0;
};
// Describing the field lets the JSON in LoadAndUnload set it by name.
VP_DESCRIBE(FrameCounter, Component) { VP_FIELDS(count); }

// Has no EveryFrame of its own, so Scene/Idle shows what components without a hook cost a frame.
class Idler final : public Component {};

// Never finishes, so the number of running routines stays the same. The increment runs when a
// later frame resumes it after the yield.
Routine C_Count() {
  for (int count = 0;; benchmark::DoNotOptimize(++count)) co_yield Wait::NextFrame();
}

/// An object that takes all below it along at the end of the case.
struct Stage {
  // Runs when the case returns, after its timed loop, so neither the teardown nor this frame is
  // measured.
  ~Stage() {
    Destroy(top);
    Frame::Run(Time::kSimulatedFrame);
  }

  Ref<Transform> AddChild(Ref<Transform> parent = nullptr) const {
    return SceneObject::Create("Item", parent ? parent : top->GetTransform())->GetTransform();
  }

  Ref<SceneObject> top = SceneObject::Create("Stage");
};

// Two untimed frames come first, so that what new items do in their first frames stays out of the
// figure.
void RunFrames(benchmark::State& state) {
  for (int i = 0; i < 2; ++i) Frame::Run(Time::kSimulatedFrame);
  for (auto _ : state) Frame::Run(Time::kSimulatedFrame);
}

void VirtualCall(benchmark::State& state) {
  std::vector<std::unique_ptr<Tickable>> items;
  for (int i = 0; i < kItems; ++i) items.push_back(std::make_unique<PlainCounter>());
  // Lets the array escape, so that the compiler cannot reason the virtual calls away.
  benchmark::DoNotOptimize(items.data());
  for (auto _ : state) {
    for (const auto& item : items) item->Tick();
  }
}
BENCHMARK(VirtualCall)->Name("Floor/VirtualCall")->Unit(benchmark::kMicrosecond);

template <class T>
void FrameWith(benchmark::State& state) {
  const Stage stage;
  for (int i = 0; i < kItems; ++i) stage.AddChild()->AddComponent<T>();
  RunFrames(state);
}
BENCHMARK(FrameWith<FrameCounter>)->Name("Scene/FrameHook")->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWith<Idler>)->Name("Scene/Idle")->Unit(benchmark::kMicrosecond);

void RoutineStep(benchmark::State& state) {
  const Stage stage;
  const Ref<Idler> host = stage.top->AddComponent<Idler>();
  for (int i = 0; i < kItems; ++i) host->StartRoutine(C_Count());
  RunFrames(state);
}
BENCHMARK(RoutineStep)->Name("Scene/RoutineStep")->Unit(benchmark::kMicrosecond);

void MoveAndRead(benchmark::State& state) {
  const Stage stage;
  std::vector<Ref<Transform>> leaves;
  // Each leaf gets a parent of its own, which makes 20,000 objects below the stage.
  for (int i = 0; i < kItems; ++i) leaves.push_back(stage.AddChild(stage.AddChild()));
  float x = 0.0f;
  for (auto _ : state) {
    x += 1.0f;
    for (Ref<Transform> leaf : leaves) {
      // Each move is read back at once, so the new positions cannot be left to one batch after the
      // loop. x grows with each pass, so that a write brings a new value.
      leaf->SetLocalPosition({x, 0.0f, 0.0f});
      benchmark::DoNotOptimize(leaf->GetPosition());
    }
  }
}
BENCHMARK(MoveAndRead)->Name("Scene/MoveAndRead")->Unit(benchmark::kMicrosecond);

void LoadAndUnload(benchmark::State& state) {
  std::string objects;
  for (int i = 0; i < state.range(); ++i) {
    // Doubled braces come out as single ones, and a comma precedes each object but the first: i =
    // 1 starts with ,{"name": "Item1".
    objects +=
        fmt::format(R"({}{{"name": "Item{}", "components": {{"FrameCounter": {{"count": 1}}}}}})",
                    i > 0 ? "," : "", i);
  }
  Content::AddMemoryFile("many.json", R"({"objects": [)" + objects + "]}");
  for (auto _ : state) {
    Scenes::LoadNow("many");
    Frame::Run(Time::kSimulatedFrame);
    Scenes::UnloadAsync("many");
    Frame::Run(Time::kSimulatedFrame);
  }
  // An object's load and unload together count as one item: 3 passes over 1,000 objects make
  // 3,000.
  state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(LoadAndUnload)
    ->Name("Scene/LoadAndUnload")
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
