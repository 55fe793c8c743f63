/*
 * Times two separate pieces of work, a particle step and a text layout, by calling them directly
 * without a frame around them.
 */
#include <benchmark/benchmark.h>

#include "engine/render/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace vp {
namespace {

/// One step of 10,000 falling particles.
void StepParticles(benchmark::State& state) {
  constexpr int kCount = 10'000;
  const Ref<SceneObject> object = SceneObject::Create("Particles");
  const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
  system->maxParticles = kCount;
  // Far more than the steps of 0.01 will add up to, so no particle expires and each pass moves all
  // 10,000.
  system->startLifetime = 1e9f;
  system->gravity = 1.0f;
  system->Emit(kCount);
  for (auto _ : state) system->Simulate(0.01f);
  DestroyImmediately(object);
}
BENCHMARK(StepParticles)->Name("Particles/Step");

/// A subtitle of three lines.
void LayOutSubtitle(benchmark::State& state) {
  constexpr std::string_view kLine =
      "<b>Daverud:</b> The grinder wants nine things at least, and no, the flamingo does not count "
      "twice, however long its neck may be.";
  // Fetched before the loop, so that the figure holds the layout alone.
  const Font& font = *Font::GetDefault();
  for (auto _ : state) benchmark::DoNotOptimize(LayOutText(kLine, font, {.maxWidth = 25.0f}));
}
BENCHMARK(LayOutSubtitle)->Name("Text/Layout");

}  // namespace
}  // namespace vp
