/*
 * Varies the position, rotation, scale, materials or vertex colours of a spawned object.
 * InitializeTemplate looks up what an element needs, such as its renderers and an info on its own
 * object, and Randomize then applies a fresh draw. The transform elements ignore the info passed
 * in, while the material and colour ones use it to find a shared collection when they have none of
 * their own. No Randomize here yields, so each finishes in a single step.
 */
#include "game/enemies/bosses/generator/randomized_elements.h"

#include <algorithm>
#include <span>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/enemies/bosses/generator/base_collection.h"
#include "game/enemies/bosses/generator/generator_system_info.h"

namespace vp {

VP_DESCRIBE(BaseRandomizedElement, Component) { VP_FIELDS(_generatorSystemInfo); }
VP_DESCRIBE(PositionRandomizedElement, BaseRandomizedElement) { VP_FIELDS(_minOffset, _maxOffset); }
VP_DESCRIBE(RotationRandomizedElement, BaseRandomizedElement) {
  VP_FIELDS(_minRotation, _maxRotation, _addRandomToStartingRotation);
}
VP_DESCRIBE(ScaleRandomizedElement, BaseRandomizedElement) {
  VP_FIELDS(_uniformRandomizedScale, _uniformScaleRange, _minScale, _maxScale);
}
VP_DESCRIBE(MaterialRandomizedElement, BaseRandomizedElement) {
  VP_FIELDS(_renderers, _allSameMaterial, _materialCollection);
}
VP_DESCRIBE(VertexColorsRandomizedElement, BaseRandomizedElement) {
  VP_FIELDS(_meshs, _colorCollection);
}

namespace {

/// The element's own collection, else the first shared one of that type.
template <class T, class Own>
Ref<BaseCollection<T>> FindCollection(const Ref<Own>& own, const Ref<IGeneratorInfo>& info) {
  // A collection of the element's own settles the matter: the shared info is not asked, whatever
  // the cast gives.
  if (own) return own.template As<BaseCollection<T>>();
  return info ? info->GetCollection<T>() : nullptr;
}

/// The mesh renderers below `parent`, inactive ones too, not descending into a child with its own
/// colour element.
void CollectColourMeshes(const Transform& parent, std::vector<Ref<MeshRenderer>>& found) {
  // The walk starts at the children, so a mesh renderer on the parent's own object is not
  // collected.
  for (int i = 0; i < parent.GetChildCount(); ++i) {
    const Ref<Transform> child = parent.GetChild(i);
    const std::span<const Ref<Component>> components = child->GetSceneObject()->GetComponents();
    const auto isColourElement = [](const Ref<Component>& c) {
      return static_cast<bool>(c.As<VertexColorsRandomizedElement>());
    };
    // Skips the child's whole branch, leaving everything below it to that child's own element.
    if (std::ranges::any_of(components, isColourElement)) continue;
    for (const Ref<Component>& component : components) {
      if (const Ref<MeshRenderer> mesh = component.As<MeshRenderer>()) found.push_back(mesh);
    }
    CollectColourMeshes(*child, found);
  }
}

}  // namespace

void BaseRandomizedElement::InitializeTemplate() {
  _generatorSystemInfo = GetSceneObject()->FindComponent<GeneratorSystemInfo>();
}

Ref<IGeneratorInfo> BaseRandomizedElement::CheckSpawnInfo(Ref<IGeneratorInfo> info) {
  // An info on the element's own object takes precedence: it is updated from the spawner's and
  // returned in its place. A null info skips the update, and without an own info the argument
  // passes through unchanged, null included.
  if (!_generatorSystemInfo) return info;
  if (info) _generatorSystemInfo->CopyInfoFrom(*info);
  return _generatorSystemInfo;
}

Routine PositionRandomizedElement::Randomize(Ref<IGeneratorInfo> /*info*/) {
  const Ref<Transform> root = GetRoot()->GetTransform();
  // The draw is added to the position the object has now, so the authored position must be in
  // place beforehand or offsets add up over several runs.
  root->SetLocalPosition(root->GetLocalPosition() + ZoUtil::RandomBetween(_minOffset, _maxOffset));
  co_return;
}

Routine RotationRandomizedElement::Randomize(Ref<IGeneratorInfo> /*info*/) {
  const Ref<Transform> root = GetRoot()->GetTransform();
  const Quat start = _addRandomToStartingRotation ? root->GetLocalRotation() : Quat::Identity();
  // The random turn is the right-hand factor, which makes it act about the object's own axes;
  // swapped, it would act about the parent's.
  root->SetLocalRotation(start * Quat::Euler(ZoUtil::RandomBetween(_minRotation, _maxRotation)));
  co_return;
}

Routine ScaleRandomizedElement::Randomize(Ref<IGeneratorInfo> /*info*/) {
  const Ref<Transform> root = GetRoot()->GetTransform();
  if (_uniformRandomizedScale) {
    // One draw serves all three axes and keeps the proportions: 0.9 gives a scale of (0.9, 0.9,
    // 0.9). _minScale and _maxScale are not used in this case.
    const float s = ZoExtensions::GetRandomBetween(_uniformScaleRange);
    root->SetLocalScale(Vec3(s, s, s));
  } else {
    root->SetLocalScale(ZoUtil::RandomBetween(_minScale, _maxScale));
  }
  co_return;
}

void MaterialRandomizedElement::InitializeTemplate() {
  // Inactive ones too: templates are kept inactive when they are readied.
  _renderers = GetSceneObject()->FindAllInChildren<Renderer>(Search::IncludeInactive);
  // The base call looks up the element's own info; an override that left it out would leave that
  // lookup undone.
  BaseRandomizedElement::InitializeTemplate();
}

Routine MaterialRandomizedElement::Randomize(Ref<IGeneratorInfo> info) {
  const Ref<BaseCollection<Ref<Material>>> collection =
      FindCollection<Ref<Material>>(_materialCollection, info);
  if (!collection) co_return;
  // Drawn once before the loop so that all renderers get the same material; a draw inside the loop
  // would mix them.
  const Ref<Material> shared = _allSameMaterial ? collection->GetRandom() : nullptr;
  for (const Ref<Renderer>& renderer : _renderers) {
    renderer->SetMaterial(_allSameMaterial ? shared : collection->GetRandom());
  }
}

void VertexColorsRandomizedElement::InitializeTemplate() {
  // CollectColourMeshes only appends, so without this a second call would list the meshes twice.
  _meshs.clear();
  CollectColourMeshes(*GetTransform(), _meshs);
  BaseRandomizedElement::InitializeTemplate();
}

Routine VertexColorsRandomizedElement::Randomize(Ref<IGeneratorInfo> info) {
  const Ref<BaseCollection<Color>> collection = FindCollection<Color>(_colorCollection, info);
  if (!collection || _meshs.empty()) co_return;
  const Color colour = collection->GetRandom();
  for (const Ref<MeshRenderer>& renderer : _meshs) {
    const Ref<Mesh> mesh = renderer->GetMesh();
    if (!mesh) continue;
    MeshData& data = mesh->Edit();
    // Sizes the colours to one per vertex, whether or not the mesh had any before: 24 positions
    // give 24 equal entries.
    data.colors.assign(data.positions.size(), colour);
  }
}

}  // namespace vp
