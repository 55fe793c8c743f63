/*
 * Walks a canvas's branch of the hierarchy from back to front, both to number its graphics for
 * layering and to find those under a point. Canvases join a shared list when enabled and leave it
 * when disabled. A task in the late phase of the frame sorts that list and numbers the graphics
 * across it, while a raycast walks a single canvas and reverses what it finds.
 */
#include "engine/ui/canvas.h"

#include "engine/base/immortal.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/ui/graphic.h"

namespace vp {
namespace {

struct EnabledCanvases {
  std::vector<Ref<Canvas>> list;
};

// Visits an object's own graphics before its children, and the children in sibling order, which is
// what puts later ones on top.
void VisitBranch(const Transform& branch, FunctionRef<void(Graphic&)> visit) {
  for (Ref<Component> component : branch.GetSceneObject()->GetComponents()) {
    auto* graphic = dynamic_cast<Graphic*>(component.Get());
    if (graphic && graphic->IsActiveAndEnabled()) visit(*graphic);
  }
  for (int i = 0; i < branch.GetChildCount(); ++i) {
    const Transform& child = *branch.GetChild(i);
    // Skips the whole branch below an inactive child or a nested canvas; the latter's graphics are
    // visited from that canvas instead.
    if (child.GetSceneObject()->IsActiveSelf() && !child.FindComponent<Canvas>()) {
      VisitBranch(child, visit);
    }
  }
}

/// Numbers the graphics of all canvases from back to front.
void LayerGraphics() {
  auto& canvases = Immortal<EnabledCanvases>().list;
  if (canvases.empty()) return;
  const Ref<Camera> camera = Camera::GetMain();
  const Vec3 eye = camera ? camera->GetTransform()->GetPosition() : Vec3::Zero();
  const auto getRank = [&](Ref<Canvas> canvas) {
    const float distance = canvas->mode == Canvas::Mode::World
                               ? DistanceSquared(eye, canvas->GetTransform()->GetPosition())
                               : 0.0f;
    // Distances are negated so that farther canvases come first: 9 sorts as -9, before -4. Screen
    // canvases count as distance 0 and so end up over world ones of the same order. The id settles
    // ties, which keeps equal canvases from swapping between frames.
    return std::tuple(canvas->sortingOrder, -distance, canvas->GetInstanceId());
  };
  std::ranges::sort(canvases, {}, getRank);

  int order = 0;
  for (Ref<Canvas> canvas : canvases) {
    // The count runs on across canvases: with three graphics in the first and two in the second,
    // they get 1 to 3 and 4 to 5.
    canvas->VisitGraphics([&](Graphic& graphic) { graphic.sortingOrder = ++order; });
  }
}

const FrameTask kLayerGraphics(FramePhase::Late, &LayerGraphics);

}  // namespace

VP_DESCRIBE(Canvas, Component) { VP_FIELDS(mode, sortingOrder, eventCamera); }

const std::vector<Ref<Canvas>>& Canvas::GetEnabled() { return Immortal<EnabledCanvases>().list; }

void Canvas::WhenEnabled() { Immortal<EnabledCanvases>().list.emplace_back(this); }

void Canvas::WhenDisabled() { std::erase(Immortal<EnabledCanvases>().list, Ref<Canvas>(this)); }

void Canvas::VisitGraphics(FunctionRef<void(Graphic&)> visit) const {
  VisitBranch(*GetTransform(), visit);
}

VP_DESCRIBE(GraphicRayCaster, Component) {}

std::vector<GraphicRayCaster::Hit> GraphicRayCaster::Raycast(Vec2 screenPoint) const {
  const Ref<Canvas> canvas = FindInParents<Canvas>();
  if (!canvas) return {};
  if (canvas->mode == Canvas::Mode::Screen) {
    // Positions on a screen canvas are pixels already, so no camera is needed: the ray starts one
    // unit before the canvas plane and runs straight at it.
    const float inFront = canvas->GetTransform()->GetPosition().z - 1.0f;
    return Raycast(Ray(Vec3(screenPoint, inFront), Vec3::Forward()));
  }
  const Ref<Camera> camera = canvas->eventCamera ? canvas->eventCamera : Camera::GetMain();
  return camera ? Raycast(camera->ScreenToRay(screenPoint)) : std::vector<Hit>();
}

std::vector<GraphicRayCaster::Hit> GraphicRayCaster::Raycast(const Ray& ray) const {
  std::vector<Hit> hits;
  const Ref<Canvas> canvas = FindInParents<Canvas>();
  // The overload for screen points ends here as well, so this check serves both.
  if (!canvas || !canvas->IsActiveAndEnabled()) return hits;
  canvas->VisitGraphics([&](Graphic& graphic) {
    const Ref<UiRect> rect = graphic.GetUiRect();
    float distance = 0.0f;
    if (graphic.isRaycastTarget && rect && rect->Raycast(ray, distance)) {
      hits.push_back({graphic.GetSceneObject(), graphic, ray.GetPoint(distance)});
    }
  });
  std::ranges::reverse(hits);
  return hits;
}

}  // namespace vp
