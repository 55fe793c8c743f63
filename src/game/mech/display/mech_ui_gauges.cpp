/*
 * Draws the health, slow-motion, zozivo and bat shield gauges from what the onboard AI, the vacuum
 * tool and the interior quests report. SetUpGauges must run first, because the updates paint the
 * material instances and move the containers that it stores. Between frames the gauges keep small
 * states: depths that a change raises and that then settle, cached values that tell what is new,
 * and colour clocks. ShowHit feeds healthZ and lostHealthFillValue, which UpdateHealthGauge lets
 * run down over the following frames.
 */
#include <cmath>

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

// Shares of what is left, for each frame.
constexpr float kDepthDecay = 0.08f;
constexpr float kLostHealthDecay = 0.05f;

constexpr float kCriticalHealth = 40.0f;
constexpr float kCriticalBarkInterval = 300.0f;
constexpr float kCriticalBarkCooldown = 6.0f;
constexpr float kLostHealthHoldSeconds = 0.7f;

constexpr float kSlowMoHintReserve = 0.75f;
constexpr float kSlowMoHintHealthLoss = 5.0f;
constexpr float kSlowMoHintInterval = 300.0f;
/// After this long in slow motion, the player needs no more hints.
constexpr float kSlowMoExpertSeconds = 300.0f;

float Pulse() { return Math::PingPong(3.0f * Time::Now(), 1.0f); }

// Wraps a clock that keeps growing into the gradient's range, so 2.25 reads the gradient at 0.25.
Color Cycle(const Gradient& gradient, double t) {
  return gradient.Evaluate(static_cast<float>(std::fmod(t, 1.0)));
}

void Paint(Ref<Material> material, Color color) {
  SetSharedFloat(material, VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);
  SetSharedColor(material, VPGlobalConstants::overrideVertexColorPropId, color);
}

void SetDepth(Transform& part, float depth) {
  part.SetLocalPosition(part.GetLocalPosition().WithZ(depth));
}

}  // namespace

void MechUI::SetUpGauges() {
  slowMoContainer = slowMoIconR->GetTransform()->GetParent();
  healthContainer = healthIconR->GetTransform()->GetParent();
  zozivoContainer = zozivoIconR->GetTransform()->GetParent();

  healthOutlineMat = AssignMaterialInstance(healthOutlineR);
  slowMoOutlineMat = AssignMaterialInstance(slowMoOutlineR);
  zozivoOutlineMat = AssignMaterialInstance(zozivoOutlineR);
  // Each bar first takes its outline's material and then gets an instance of its own. In the other
  // order the bar would end up sharing the outline's instance, and painting one would paint both.
  SetBaseMaterial(healthBarR, healthOutlineMat);
  SetBaseMaterial(slowMoBarR, slowMoOutlineMat);
  healthBarMat = AssignMaterialInstance(healthBarR);
  slowMoBarMat = AssignMaterialInstance(slowMoBarR);
  SetBaseMaterial(healthIconR, healthBarMat);  // so that it shows the bar's colour
  lostHealthBarMat = AssignMaterialInstance(lostHealthBarR);
  zozivoIconMat = AssignMaterialInstance(zozivoIconR);

  for (Ref<Material> dull : {healthOutlineMat, slowMoOutlineMat, zozivoOutlineMat, zozivoIconMat}) {
    Paint(dull, inactiveColor);
  }
  Paint(healthBarMat, klbGreen);
  Paint(lostHealthBarMat, Color::White());

  slowMoNumber->GetSceneObject()->SetActive(false);
  slowMoIconR->GetSceneObject()->SetActive(true);
  lostHealthUI->SetFillAmount(0.0f, true);
}

void MechUI::UpdateBatShields(const Duzu9000& ai) {
  const int cells = ai.GetNumberOfBatShields();
  batShieldHolder->SetActive(cells > 0);
  if (cells == 0) return;

  // The shield measured in cells: with 2.5 of them filled, indices 0 and 1 get 1, index 2 gets 0.5
  // and the rest are clamped to 0.
  const float filledCells = ai.GetShield() / Duzu9000::batShieldValue;
  for (int index = 0; index < std::ssize(batShields); ++index) {
    batShields[index]->GetSceneObject()->SetActive(index < cells);
    batShields[index]->SetFillAmount(Math::Clamp01(filledCells - index));
  }
}

void MechUI::UpdateZozivoGauge() {
  const bool usesGoo = ShopVacTool::CachedIsVacuumingGooEnabled();
  const Ref<InteriorQuestManager> quests = InteriorQuestManager::Instance;
  // -1 stands for no progress to show and hides the container below.
  const float progress = usesGoo && quests ? quests->GetNormalizedProgressToNextHeadset() : -1.0f;
  slowMoContainer->GetSceneObject()->SetActive(usesGoo);
  zozivoContainer->GetSceneObject()->SetActive(progress >= 0.0f);
  if (!usesGoo) return;

  const bool hasChanged = std::exchange(lastZozivoVal, progress) != progress;
  if (hasChanged) {
    zozivoZ = 0.25f;
    zozivoBarUI->SetFillAmount(progress);
  }
  if (Math::Approximately(progress, 1.0f)) {
    Paint(zozivoIconMat, Cycle(slowMoColorGradient, colorT));
    SetDepth(*zozivoIconR->GetTransform(), Pulse() * zPulseDepth * 0.3f);
  } else if (hasChanged) {
    // Once is enough here: leaving full progress is itself a change, so the icon gets its resting
    // colour and depth back in that same frame.
    Paint(zozivoIconMat, inactiveColor);
    SetDepth(*zozivoIconR->GetTransform(), 0.0f);
  }
  SetDepth(*zozivoContainer, zozivoZ * zPulseDepth);
  zozivoZ = Math::Lerp(zozivoZ, 0.0f, kDepthDecay);
}

void MechUI::UpdateHealthGauge(Duzu9000& ai) {
  const float share = ai.GetHealth() / ai.maxHealth;
  // A gain outside recharging raises healthZ by five times the jump, so going from 0.5 to 0.6 adds
  // 0.5. It is measured before SetFillAmount takes the new share.
  if (!ai.IsHealthRecharging() && share > healthUI->fillValue) {
    healthZ = Math::Clamp01(healthZ + (share - healthUI->fillValue) * 5.0f);
  }
  healthUI->SetFillAmount(share);
  // Needs lastHealth from the frame before to see health cross the critical line, so lastHealth is
  // stored only afterwards.
  UpdateHealthColors(ai);

  lastHealth = ai.GetHealth();
  healthZ = Math::Lerp(healthZ, 0.0f, kDepthDecay);
  SetDepth(*healthContainer, healthZ * zPulseDepth);
  UpdateLostHealth(share);
}

void MechUI::UpdateHealthColors(Duzu9000& ai) {
  Color outline = inactiveColor;
  Color bar = klbGreen;
  if (ai.GetHealth() < kCriticalHealth) {
    // Barks on the way down only: 45 to 38 passes, 38 to 35 does not. TryPlayBark comes last, so
    // it is asked only when the other tests hold, and the time is stored only if it succeeds.
    if (lastHealth > kCriticalHealth &&
        VPTimeInfo::Now() - injuryCriticalTs >= kCriticalBarkInterval &&
        ai.TryPlayBark(ai.bc_InjuryCritical, kCriticalBarkCooldown)) {
      injuryCriticalTs = VPTimeInfo::Now();
    }
    outline = bar = healthColorGradient.Evaluate(Pulse());
  } else if (ai.IsHealthRecharging()) {
    outline = bar = klbBlue;
  }
  Paint(healthOutlineMat, outline);
  Paint(healthBarMat, bar);
}

// Holds the lost part still for 0.7 s after the last hit, then shrinks it. The cap keeps it within
// the empty part of the gauge: with a share of 0.9, a value of 0.2 would shrink to 0.19 but is cut
// to 0.1.
void MechUI::UpdateLostHealth(float healthShare) {
  if (VPTimeInfo::Now() - lastHitTime <= kLostHealthHoldSeconds) return;
  lostHealthFillValue =
      Math::Min(Math::Lerp(lostHealthFillValue, 0.0f, kLostHealthDecay), 1.0f - healthShare);
  lostHealthUI->SetFillAmount(lostHealthFillValue);
}

// Places the lost bar by the health the AI has at the time of the call. Losses add up while
// earlier ones still show, so 10 and then 5 of 100 give 0.15, and each hit starts the hold anew.
void MechUI::ShowHit(const Duzu9000& ai, float healthLoss) {
  healthZ = Math::Clamp01(healthZ + 0.2f * healthLoss);
  Transform& lostBar = *lostHealthUI->GetTransform();
  lostBar.SetLocalPosition(
      lostBar.GetLocalPosition().WithY(ai.GetHealth() / ai.maxHealth * lostHealthOffset));
  lostHealthFillValue += healthLoss / ai.maxHealth;
  lostHealthUI->SetFillAmount(lostHealthFillValue);
  lastHitTime = VPTimeInfo::Now();
}

void MechUI::UpdateSlowMoGauge(const Duzu9000& ai) {
  slowMoUI->SetFillAmount(ai.GetSlowMoGoo());
  // Divides slow motion out again, so that the colours keep their pace: a delta of 0.004 at scale
  // 0.25 counts as 0.016. The lower bound prevents a division by zero when time stands still.
  const float realDelta = Time::Delta() / Math::Clamp(VPTimeInfo::GetTimeScale(), 0.05f, 1.0f);
  colorT += realDelta;
  inactiveColorT += realDelta * 0.3f;

  slowMoTutorial->SetActive(
      VPTimeInfo::Now() > slowMoTutorialWaitUntilTS && ai.GetSlowMoGoo() > kSlowMoHintReserve &&
      ai.GetHealth() < ai.maxHealth - kSlowMoHintHealthLoss && ai.CanEnterSlowMo());
  slowMoZ = Math::Lerp(slowMoZ, ai.InSlowMotion() ? zPulseDepth : 0.0f, kDepthDecay);
  SetDepth(*slowMoContainer, slowMoZ);

  if (ai.InSlowMotion()) {
    ShowSlowMoRunning(ai);
  } else {
    ShowSlowMoResting();
  }
}

void MechUI::ShowSlowMoRunning(const Duzu9000& ai) {
  // The icon's active flag tells whether slow motion has just begun, so the swap and the delay of
  // the next hint are done once for each run.
  if (slowMoIconR->GetSceneObject()->IsActiveSelf()) {
    slowMoIconR->GetSceneObject()->SetActive(false);
    slowMoNumber->GetSceneObject()->SetActive(true);
    slowMoTutorialWaitUntilTS = ai.GetTimeInSlowMotion() > kSlowMoExpertSeconds
                                    ? Math::kMaxFloat
                                    : VPTimeInfo::Now() + kSlowMoHintInterval;
  }

  const Color color = Cycle(slowMoColorGradient, colorT);
  Paint(slowMoOutlineMat, color);
  Paint(slowMoBarMat, color);
  slowMoNumber->SetColor(color);
  const int secondsLeft = Math::FloorToInt(ai.GetSlowTimeLeft());
  // The text is rewritten only when the whole second changes: 3.9 and 3.1 both show 3.
  if (std::exchange(slowMoCountCache, secondsLeft) != secondsLeft) {
    slowMoNumber->SetText(VPGlobalConstants::GetDoubleDigitStringFromInt(secondsLeft));
  }
}

void MechUI::ShowSlowMoResting() {
  if (!slowMoIconR->GetSceneObject()->IsActiveSelf()) {
    slowMoNumber->GetSceneObject()->SetActive(false);
    slowMoIconR->GetSceneObject()->SetActive(true);
    Paint(slowMoOutlineMat, inactiveColor);
  }
  // The bar keeps cycling at rest, slower and half blended to white, whereas the outline is
  // painted just once on the way out of slow motion.
  Paint(slowMoBarMat, Lerp(Cycle(slowMoColorGradient, inactiveColorT), Color::White(), 0.5f));
}

}  // namespace vp
