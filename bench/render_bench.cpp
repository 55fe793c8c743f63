/*
 * Times building a draw list from 2,000 renderers scattered about a fixed view. The props share
 * forty materials with differing queues and spaces, so that sorting has something to tell apart.
 * The scene is built once and stays the same through the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/math/random.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace vp {
namespace {

constexpr int kRendererCount = 2000;
constexpr int kMaterialCount = 40;

/// A fifth of the materials are transparent, and a quarter lie in a moving space.
std::vector<Ref<Material>> MakeMaterials() {
  std::vector<Ref<Material>> materials;
  for (int i = 0; i < kMaterialCount; ++i) {
    const Ref<Material> material = materials.emplace_back(Create<Material>());
    // Eight of the forty are transparent and ten lie in the moving space; numbers 0 and 20 are
    // both.
    if (i % 5 == 0) material->SetRenderQueue(RenderQueue::kTransparent);
    if (i % 4 == 0) material->SetInt("_SpaceIndex", 1);
  }
  return materials;
}

/// Culls and sorts a field of renderers ahead of the viewer, most of which are in view.
void Submit(benchmark::State& state) {
  const Ref<SceneObject> field = SceneObject::Create("Field");
  const std::vector<Ref<Material>> materials = MakeMaterials();
  // The fixed seed gives the same field on each run, so results can be compared.
  RandomStream random(1);
  for (int i = 0; i < kRendererCount; ++i) {
    const Ref<SceneObject> object = SceneObject::Create("Prop", field->GetTransform());
    object->GetTransform()->SetPosition(
        {random.Range(-100.0f, 100.0f), random.Range(-5.0f, 5.0f), random.Range(-20.0f, 200.0f)});
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::OfShape(i % 3 == 0 ? Shape::Sphere : Shape::Box));
    // Relies on the integer range leaving out its upper bound, since index 40 is past the end.
    renderer->SetMaterial(materials[random.Range(0, kMaterialCount)]);
  }
  // Entry 1 is the one that materials with `_SpaceIndex` 1 refer to.
  ShaderGlobals::Get().SetMatrixArray("_SpaceTransforms", {{Mat4(), Mat4::Translation({0, 1, 2})}});

  const View view(Mat4(), Mat4::Perspective(90.0f, 1.0f, 0.1f, 1000.0f));
  DrawList list;
  // A first build outside the loop, so that the list's initial growth is not timed.
  list.Build(view);
  for (auto _ : state) {
    list.Build(view);
    benchmark::DoNotOptimize(list.GetDraws().data());
  }
  state.counters["draws"] = static_cast<double>(list.GetDraws().size());

  DestroyImmediately(field);
  // The materials are not children of the field, so they are destroyed on their own, after the
  // renderers that use them.
  for (Ref<Material> material : materials) DestroyImmediately(material);
}
BENCHMARK(Submit)->Name("Render/Submit");

}  // namespace
}  // namespace vp
