/*
 * Keeps the list of enabled lights and works out, for one view, which of them reach it and in what
 * order. Lights enter and leave the list as they are enabled and disabled; `Gather` filters that
 * list into its own, sorts it and then settles the main light. Without a graphics context, a
 * render-phase task does this for each camera and raises the event itself.
 */
#include "engine/render/light.h"

#include "engine/base/immortal.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

std::vector<Ref<Light>>& LiveLights() { return Immortal<std::vector<Ref<Light>>>(); }

/// With a graphics device, drawing raises the event.
void AnnounceWithoutDevice() {
  if (Graphics::HasContext() || !VisibleLights::OnBeforeOpaques().HasListeners()) return;
  // One instance serves every camera, so what a listener gets by reference holds only until the
  // next `Gather`.
  VisibleLights& visible = Immortal<VisibleLights>();
  // The list is asked for anew in each round, so no iterator is held while listeners run.
  for (size_t i = 0; i < Camera::GetAll().size(); ++i) {
    visible.camera = Camera::GetAll()[i];
    visible.Gather(visible.camera->GetView());
    VisibleLights::OnBeforeOpaques().Raise(visible);
  }
}

const FrameTask kAnnounce(FramePhase::Render, &AnnounceWithoutDevice);

}  // namespace

VP_DESCRIBE(Light, Component) {
  VP_FIELDS(type, color, intensity, range, spotAngle, castsShadows, shadowDistance, shadowNearPlane,
            cullingMask);
}

const std::vector<Ref<Light>>& Light::GetAll() { return LiveLights(); }

void Light::WhenEnabled() { LiveLights().emplace_back(this); }
void Light::WhenDisabled() { std::erase(LiveLights(), Ref<Light>(this)); }

Event<const VisibleLights&>& VisibleLights::OnBeforeOpaques() {
  return Immortal<Event<const VisibleLights&>>();
}

void VisibleLights::Gather(const View& view) {
  lights.clear();
  for (Ref<Light> light : LiveLights()) {
    if (light->intensity <= 0.0f) continue;
    // A directional light has no reach to test. The others are tested by the whole sphere of their
    // range, a spot light too, whatever way its cone points.
    if (light->type == LightType::Directional ||
        view.frustum.IntersectsSphere(light->GetTransform()->GetPosition(), light->range)) {
      lights.push_back(light);
    }
  }
  // Directional lights rank below zero, the brightest lowest.
  const auto rank = [&](Ref<Light> light) {
    // Directional lights of intensity 2 and 1 and a point light 3 metres away rank -2, -1 and 3.
    // Dark lights are gone by now, so a directional rank is below zero. The instance id settles
    // ties, which `std::sort` alone would leave in no fixed order.
    const float distance = Distance(light->GetTransform()->GetPosition(), view.GetPosition());
    return std::pair(light->type == LightType::Directional ? -light->intensity : distance,
                     light->GetInstanceId());
  };
  std::sort(lights.begin(), lights.end(), [&](auto a, auto b) { return rank(a) < rank(b); });
  mainIndex = !lights.empty() && lights[0]->type == LightType::Directional ? 0 : -1;
}

}  // namespace vp
