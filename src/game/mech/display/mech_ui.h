#pragma once

#include <vector>

#include "engine/math/gradient.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class Duzu9000;
class InvaderLarvaeUI;
class Material;
class Renderer;
class Text;
class UIBar;
class UIFill;
class UIMechBushCode;
class VPTool;

enum class WarningType { fire, breach };
VP_ENUM(WarningType, fire, breach);

/// The mech's head-up display. It sits before the cockpit's controls, and glides in front of the
/// view as the player possesses the mech. Times are pause-friendly seconds.
class MechUI final : public Component {
 public:
  enum class TutorialGraphic {
    TriggerPull,
    ThumbstickDown,
    ThumbstickUp,
    ThumbstickPush,
    BottomFaceButton,
    TopFaceButton,
    MoveController,
    GrabThrottle,
    PushThrottle,
  };

  /// Where notifications go when they are shown on the display.
  Ref<Transform> VennsPopParent;
  Ref<InvaderLarvaeUI> invaderUI;
  Ref<UIMechBushCode> bushCodeHelp;

  /// The mech's; empty without a mech.
  static Ref<MechUI> GetInstance();

  Ref<SceneObject> GetTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide) const;
  void EnableTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide);
  void DisableTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide);
  void EnableFleetingTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide,
                                     float duration);

  /// Each kind shows at most once in five minutes.
  void WarnPlayer(WarningType w);
  float TimeSinceLastFireWarning() const;
  float TimeSinceLastBreachWarning() const;

  bool IsDisabled() const { return isDisabled; }
  /// Switches its whole object.
  void SetDisabled(bool disabled);
  void ForceRefreshPositioning();

  void VacBadgeBump();
  void LarvaBadgeBump();
  void FireBadgeBump();
  void OnDamageTaken(float healthAmount, float shieldAmount);

 private:
  VP_DESCRIBED(MechUI);

  static constexpr float zPulseDepth = -0.05f;  // how far a gauge pushes out

  void WhenEnabled() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void WhenDisabled() override;

  // Placement, hints and warnings: mech_ui.cpp.
  void TrySubscribeToDamage();
  void UpdateIndicators(const Duzu9000& ai);
  void OfferTakeOver(const Duzu9000& ai);
  void TransitionUIForLerp(float lerp);
  void FoldCockpitGroups();
  Routine C_FleetingTutorialGraphic(TutorialGraphic graphic, VPInput::Hand side, float duration);
  Routine C_Warning(Ref<SceneObject> warning);

  // Shield, health, slow motion and goo: mech_ui_gauges.cpp.
  void SetUpGauges();
  void UpdateBatShields(const Duzu9000& ai);
  void UpdateZozivoGauge();
  void UpdateHealthGauge(Duzu9000& ai);
  void UpdateHealthColors(Duzu9000& ai);
  void UpdateLostHealth(float healthShare);
  void ShowHit(const Duzu9000& ai, float healthLoss);
  void UpdateSlowMoGauge(const Duzu9000& ai);
  void ShowSlowMoRunning(const Duzu9000& ai);
  void ShowSlowMoResting();

  // Heat, speed, tools and counters: mech_ui_readouts.cpp.
  void UpdateHeatReadout(const Duzu9000& ai);
  void UpdateSpeedReadout(const Duzu9000& ai);
  void UpdateBoostRings(bool isBoosting);
  void UpdateToolStatus();
  void UpdateToolIcon(Renderer& icon, Ref<VPTool> tool) const;
  void UpdateVacBadge();
  void UpdateFireBadge();
  void UpdateLarvaBadge();
  void ShowCount(int count, Text& number, Renderer& badge, Color activeColor) const;
  void Bump(RoutineHandle& routine, Ref<Transform> badge);

  Ref<Transform> insideAnchor;
  Ref<Transform> outsideAnchor;          // turned to the camera's yaw
  Vec3 mechLocalPos{0.0f, 10.2f, 5.5f};  // from the inside anchor; x is not read
  Vec3 worldLocalPos;                    // from the camera; x is not read
  float worldScale = 0.0f;
  float mechScale = 0.0f;
  Ref<SceneObject> mainHolder;        // all that needs power
  Ref<SceneObject> interiorOnlyRoot;  // all that shows only in the cockpit
  Ref<SceneObject> hullBreachWarning, autoPilotOn, reduceMotion, fireWarning, needsPower;
  std::vector<Ref<SceneObject>> TutorialGraphics_RightSide, TutorialGraphics_LeftSide;
  Ref<SceneObject> slowMoTutorial, TakeOverMechTutorial;

  Ref<Material> activeMat, unlitMat, inactiveMat;  // an equipped tool, a lit badge, the rest
  Color inactiveColor, activeVacColor, activeFireColor, activeLarvaColor;
  Color klbBlue, klbGreen;  // the health bar while it regenerates, and otherwise
  Gradient slowMoColorGradient, healthColorGradient;

  Ref<UIFill> healthUI, lostHealthUI, slowMoUI, zozivoBarUI;
  Ref<Renderer> slowMoOutlineR, healthOutlineR, slowMoIconR, healthIconR, slowMoBarR, healthBarR,
      lostHealthBarR, zozivoOutlineR, zozivoIconR;
  Ref<Text> slowMoNumber;
  float lostHealthOffset = 1.3f;  // the height of a full health bar
  Ref<SceneObject> batShieldHolder;
  std::vector<Ref<UIFill>> batShields;

  Ref<Renderer> vacBadgeR, fireBadgeR, larvaBadgeR, vacOutR, vacInR;
  Ref<Text> vacNumber, fireNumber, larvaNumber;
  Ref<SceneObject> heatUIParent;
  Ref<UIBar> heatUI;
  Ref<Text> heatReadout;
  Ref<Transform> heatReadoutTransform, heatUpperBound, heatLowerBound;
  float heatFluctuation = 10.0f;
  Ref<Text> speedReadout, throttleMode;
  Ref<Transform> speedRoot;
  Ref<UIBar> speedUI;
  std::vector<Ref<SceneObject>> boostSpedometers;  // under one parent
  Ref<Transform> toolsLRoot, toolsRRoot;
  Ref<Renderer> tool_L_Claw, tool_L_Glove, tool_R_Glove, tool_R_Vac, tool_R_Dog;

  // Taken when it starts.
  Ref<Transform> slowMoContainer, healthContainer, zozivoContainer;
  Ref<Material> healthOutlineMat, slowMoOutlineMat, zozivoOutlineMat, slowMoBarMat, zozivoIconMat,
      lostHealthBarMat, healthBarMat;
  Vec3 defToolsLPos, defToolsRPos, toolsLTargetPos, toolsRTargetPos, defSpeedPos, defSpeedScale;

  RoutineHandle vacBumpRoutine, larvaBumpRoutine, fireBumpRoutine, warningRoutine;
  bool isDisabled = false;
  bool subscribedToDamage = false;
  bool interiorOn = false;
  bool startedMoving = false;  // since the display last glided
  float slowMoTutorialWaitUntilTS = 180.0f;
  float takeOverMechTutorialLastTS = -180.0f;
  float lastFireWarnTime = -99999.0f;
  float lastBreachWarnTime = -99999.0f;

  double colorT = 0.0;  // places in the slow-motion gradient
  double inactiveColorT = 0.0;
  float slowMoZ = 0.0f;
  float healthZ = 0.0f;
  float zozivoZ = 0.0f;
  float lastHitTime = -1.0f;
  float lostHealthFillValue = 0.0f;
  float lastZozivoVal = 0.0f;
  float lastHealth = 100.0f;
  float injuryCriticalTs = -999.0f;

  float heatLerpVal = 0.0f;
  float heatChangeTimer = 0.0f;
  float speedLerpVal = 0.0f;
  float boostT = 0.0f;
  bool lastColorDark = true;  // of the vacuum's badge
  int vacCountCache = -1;
  int fireCountCache = -1;
  int larvaCountCache = -1;
  int slowMoCountCache = -1;
};

VP_ENUM(MechUI::TutorialGraphic, TriggerPull, ThumbstickDown, ThumbstickUp, ThumbstickPush,
        BottomFaceButton, TopFaceButton, MoveController, GrabThrottle, PushThrottle);

}  // namespace vp
