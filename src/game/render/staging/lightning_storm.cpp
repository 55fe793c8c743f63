/*
 * Lights a set of arcs in passes until a time budget is used up. InitiateStorm has to come first,
 * since it fills the list that StartLighting goes through. The arcs share one start point, so a
 * strike of one arc moves the origin of the others too.
 */
#include "game/render/staging/lightning_storm.h"

#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/eyes/draw_electricity.h"

namespace vp {
namespace {

constexpr float kMaxPause = 0.1f;
constexpr float kWander = 0.3f;  // of the start point, at each strike

}  // namespace

VP_DESCRIBE(LightningStorm, Component) {
  VP_FIELDS(startPos, fx_Electricity, ammountOfLightning, radiousLightning, lightColor,
            drawElectricities);
  VP_OPERATIONS(InitiateStorm, LightningNow);
}

void LightningStorm::InitiateStorm() {
  if (!startPos) startPos = GetTransform();
  for (int i = 0; i < ammountOfLightning; ++i) {
    const Ref<DrawElectricity> arc = Instantiate(fx_Electricity, GetTransform()->GetPosition(),
                                                 Quat::Identity(), GetTransform());
    arc->startPoint = startPos;
    drawElectricities.push_back(arc);
    arc->GetLine()->colorGradient = lightColor;
  }
}

void LightningStorm::LightningNow(float time) {
  GlobalCoroutineContainer::AddThread(StartLighting(time), this);
}

Routine LightningStorm::StartLighting(float time) {
  while (time > 0.0f) {
    const float pause = Random::Range(0.0f, kMaxPause);
    // With four arcs and a pause of 0.05, a pass lasts about 0.2 s but takes only 0.05 and one
    // frame's time off the budget.
    time -= Time::Delta() + pause;
    // By index: the list may grow during a pause.
    for (size_t i = 0; i < drawElectricities.size(); ++i) {
      Strike(*drawElectricities[i]);
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(pause, this);
    }
    // Arcs struck earlier in the pass stay lit until here.
    SwitchArcsOff();
    // Without this wait, an empty list would use up the whole budget within one frame.
    co_yield Wait::NextFrame();
  }
  SwitchArcsOff();
}

void LightningStorm::Strike(DrawElectricity& arc) const {
  // The start moves first, because the end is measured from its new position. The steps, each up
  // to 0.3 long, add up from strike to strike.
  arc.startPoint->Translate(Random::InUnitSphere() * kWander);
  arc.endPoint = arc.GetTransform();
  arc.endPoint->SetPosition(arc.startPoint->GetPosition() +
                            Random::UnitVector() * radiousLightning);
  arc.SetActive(true);
}

void LightningStorm::SwitchArcsOff() const {
  for (Ref<DrawElectricity> arc : drawElectricities) arc->SetActive(false);
}

}  // namespace vp
