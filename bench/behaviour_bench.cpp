// Behaviour trees: one frame of many trees, to be read against Floor/VirtualCall.

#include <benchmark/benchmark.h>

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr int kTrees = 1'000;

/// Twenty tasks: three branches side by side, each re-evaluating a conditional with a self abort
/// while its wait runs.
constexpr std::string_view kBranch = R"({"class": "Sequence", "abort": "Self", "children": [
    {"class": "CompareBool", "variable": {"var": "Awake"}, "value": true},
    {"class": "ReturnSuccess", "children": [
        {"class": "SetInt", "variable": {"var": "Count"}, "value": 1, "add": true}]},
    {"class": "Sequence", "children": [{"class": "Wait", "waitTime": 1000}]}]})";

// Gives a thousand objects the same tree asset and times whole frames, so the engine's other work
// in a frame is included.
void Tick(benchmark::State& state) {
  // Doubled braces come out of fmt as single ones, and the three bare pairs each take a copy of
  // kBranch, whose own braces are inserted as they are. The repeater, the parallel and three
  // branches of six tasks make up the twenty.
  Content::AddMemoryFile("trees/bench.json", fmt::format(R"({{"class": "BehaviorTreeAsset",
          "variables": [{{"name": "Awake", "kind": "Bool", "value": true}}, {{"name": "Count", "kind": "Int"}}],
          "root": {{"class": "Repeater", "repeatForever": true, "children": [
              {{"class": "Parallel", "children": [{}, {}, {}]}}]}}}})",
                                                         kBranch, kBranch, kBranch));
  // The path is that of the file added above, without its extension.
  const Ref<BehaviorTreeAsset> asset = Content::Load<BehaviorTreeAsset>("trees/bench");
  const Ref<SceneObject> stage = SceneObject::Create("Stage");
  for (int i = 0; i < kTrees; ++i) {
    const Ref<SceneObject> item = SceneObject::Create("Tree", stage->GetTransform());
    const Ref<BehaviorTreeComponent> tree = item->AddComponent<BehaviorTreeComponent>();
    tree->SetAsset(asset);
    tree->EnableBehavior();
  }
  // Keeps the first run of the trees out of the measurement.
  for (int i = 0; i < 2; ++i) Frame::Run(Time::kSimulatedFrame);
  for (auto _ : state) Frame::Run(Time::kSimulatedFrame);
  Destroy(stage);
  // One more frame after Destroy, so that removal put off to a frame is over before another
  // benchmark starts.
  Frame::Run(Time::kSimulatedFrame);
}
BENCHMARK(Tick)->Name("BehaviorTree/Tick")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp
