/*
 * Drives the gauge from the onboard AI's state every frame. Outside slow motion it shows a
 * smoothed goo total and a glow that newPulse feeds and time drains; in slow motion it shows the
 * seconds left and a glow tied to them. Both modes share the text and the material, so
 * displayNeedsRefresh marks that slow motion has drawn over them and makes each mode redraw on its
 * first frame.
 */
#include "game/tools/goo/goo_display.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(GooDisplay, Component) {
  VP_FIELDS(valueText, displayRenderer, emmisiveColor, sloMoColor, baseColor, fillRoot);
}

namespace {

constexpr float kGlowPerGoo = 8.0f;
constexpr float kMaxGlow = 3.0f;
constexpr float kGlowFadeRate = 8.0f;  // per second
constexpr float kTextInterval = 0.1f;  // seconds
constexpr float kCountdownTime = 4.0f;
constexpr float kBuzzTime = 0.15f;

}  // namespace

void GooDisplay::WhenWoken() {
  displayBackMat = VPMaterialManagerExtensions::AssignMaterialInstance(displayRenderer);
  fillRoot->SetLocalScale({1.0f, 1.0f, 0.0f});
  SetDisplayMaterials(0.0f, emmisiveColor);
}

void GooDisplay::newPulse(float amount) {
  // Eating 0.25 adds 2. The cap of 3 lies above the full glow of 1, so rapid feeding holds it at
  // full for up to a quarter of a second before it fades.
  emmisiveLerp = Math::Clamp(emmisiveLerp + amount * kGlowPerGoo, 0.0f, kMaxGlow);
}

void GooDisplay::SetDisplayMaterials(float t, Color color) {
  using VPMaterialManagerExtensions::SetSharedColor;
  SetSharedColor(displayBackMat, VPGlobalConstants::overrideVertexColorPropId,
                 Lerp(baseColor * 0.6f, color, t * 0.9f));
  SetSharedColor(displayBackMat, VPGlobalConstants::emissivePropId, Lerp(Color::Black(), color, t));
}

void GooDisplay::EveryFrame() {
  const Duzu9000& ai = *Duzu9000::i;
  lerpingGhz = Math::Lerp(lerpingGhz, ai.GetCollectedGoo(), 2.0f * Time::Delta());
  ai.InSlowMotion() ? ShowSlowMotion(ai) : ShowCollected();
  fillRoot->SetLocalScale(Lerp(fillRoot->GetLocalScale(), {1.0f, 1.0f, ai.GetSlowMoGoo()}, 0.03f));
}

void GooDisplay::ShowSlowMotion(const Duzu9000& ai) {
  const float left = ai.GetSlowTimeLeft();
  const int seconds = Math::FloorToInt(left);
  // An unset flag means that slow motion has just begun, so the text is written even if the
  // seconds equal those shown last time.
  if (seconds != previousSTLValue || !displayNeedsRefresh) {
    previousSTLValue = seconds;
    valueText->SetText("ENHANCE " + VPGlobalConstants::GetDoubleDigitStringFromInt(seconds));
  }
  const bool isCountingDown = left < kCountdownTime;
  // In the last four seconds the glow is the fraction of the current second: 3.7 left gives 0.7,
  // falling to 0 and jumping back up. The vacuum buzzes during the last 0.15 of each.
  const float glow = isCountingDown ? left - seconds : ai.GetSlowMoT();
  if (isCountingDown && glow < kBuzzTime) VPPlayerGlobals::Mech->vacuumTool->VacHaptic(0.7f);
  SetDisplayMaterials(glow, sloMoColor);
  displayNeedsRefresh = true;
}

void GooDisplay::ShowCollected() {
  const bool refresh = std::exchange(displayNeedsRefresh, false);
  const float rounded = Math::Round(lerpingGhz * 10.0f) * 0.1f;
  // Limits text changes to about ten a second and skips equal values, except right after slow
  // motion. A value of 12.34 rounds to 12.3 and reads 012.3.
  if (refresh || (Time::Now() > nextTextSetTime && rounded != roundedGhz)) {
    roundedGhz = rounded;
    valueText->SetText(fmt::format("{:05.1f} GHZ", rounded));
    nextTextSetTime = Time::Now() + kTextInterval;
  }

  emmisiveLerp -= kGlowFadeRate * Time::Delta();
  if (emmisiveLerp < 0.001f) emmisiveLerp = 0.0f;
  const float glow = Math::Clamp01(emmisiveLerp);
  // The last value starts at 1, so the first dark frame still differs and gets written.
  if (refresh || Math::Abs(glow - lastSetLerpValue) > 0.0005f) {
    lastSetLerpValue = glow;
    SetDisplayMaterials(glow, emmisiveColor);
  }
}

}  // namespace vp
