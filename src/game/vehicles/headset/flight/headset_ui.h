#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"

namespace vp {

class HeadsetLazer;
class PilotableHeadset;
class ScanBar;
class SonarScanner;
class Text;
class UIBar;
class VPSceneRoot;

/// The cockpit's display: the speed gauge, the scan bar and the roommate-scan readout, and the
/// tutorial graphics of the throttle and the lasers with a hint that goes after a few shots.
class HeadsetUI final : public Component {
 public:
  static constexpr int kShotsThatEndTheHint = 4;

  /// Left 0, right 1.
  void EnableTutorialGraphic(int handSide);
  void DisableTutorialGraphic(int handSide);
  /// The grab graphic with `isGrab`, the push graphic without.
  void EnableThrotleTutorial(bool isGrab);
  Ref<ScanBar> GetScanBar() const { return scanBar; }
  void DisableThrotleTutorial();
  void EnableLazerHint();
  void DisableLazerHint();
  void IncrementLazersFired();
  /// Fills each laser bar back up after its shot.
  void UpdateLazerBars();

 private:
  VP_DESCRIBED(HeadsetUI);

  /// One readout line, written only when it changes.
  struct Line {
    std::array<char, 32> shown{};
    bool passing = false;
    bool inited = false;
  };

  void WhenWoken() override;
  void WhenDestroyed() override;
  void EveryFrame() override;
  void OnAnySceneReset(VPSceneRoot& root);
  void UpdateScanReadout(float dt);
  void UpdateLazerHint();
  static void SetLine(Text& text, Line& line, const char* label, float value, bool passing);

  Ref<PilotableHeadset> _headset;
  Ref<SonarScanner> _sonarScanner;
  Ref<HeadsetLazer> lazer;
  Ref<UIBar> leftLazerBar;
  Ref<UIBar> rightLazerBar;
  Ref<SceneObject> scanUIRoot;
  Ref<Text> speedText;
  Ref<Text> angleText;
  Ref<Text> distText;
  Ref<Text> nameText;
  Ref<UIBar> scanProgress;
  Ref<ScanBar> scanBar;
  Ref<UIBar> speedRadial;
  Ref<SceneObject> lasersActivatedText;
  Ref<SceneObject> TutorialGraphics_RightSide;
  Ref<SceneObject> TutorialGraphics_LeftSide;
  Ref<SceneObject> TutorialGraphics_ThrotleGrab;
  Ref<SceneObject> TutorialGraphics_ThrotlePush;
  float speedAmt = 0.0f;
  float angleAmt = 0.0f;
  float distAmt = 0.0f;
  bool lazerHintEnabled = false;
  int lazersFiredAfterHint = 0;

  Line speedLine;
  Line angleLine;
  Line distLine;
  std::string shownName;
  bool nameCentred = false;
  Ref<HeadsetLazer> subscribedLazer;
};

}  // namespace vp
