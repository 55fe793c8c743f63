#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"

namespace vp {

class Material;
class Renderer;
class Text;
class VPRhythmGameManager;

/// The last grade, which grows to one and a half times its size over 0.2 s and goes after 1 s.
class VPRhythmGameJudgementDisplay final : public Component {
 public:
  /// Also takes the text's present scale as its base.
  void Initialize(Ref<VPRhythmGameManager> manager);
  void ReceiveScoreGrade(VPRhythmGameController::ScoreGrade grade);

 private:
  VP_DESCRIBED(VPRhythmGameJudgementDisplay);

  void EveryFrame() override;

  Ref<Text> _judgementText;
  Color _judgementAColor;
  std::string _judgementAName = "A";
  Color _judgementBColor;
  std::string _judgementBName = "B";
  Color _judgementCColor;
  std::string _judgementCName = "C";
  Color _judgementDColor;
  std::string _judgementDName = "D";
  Color _judgementEColor;
  std::string _judgementEName = "E";
  Color _judgementFColor;
  std::string _judgementFName = "F";
  float _lastJudgement = std::numeric_limits<float>::lowest();
  float _judgementDisplayTimeoutSeconds = 1.0f;
  float _judgementDisplayAnimationSeconds = 0.2f;
  Vec3 _textSizeBaseLocalScale = Vec3::One();
  Ref<VPRhythmGameManager> _manager;
};

/// "12 COMBO!" and larger as the combo grows.
class VPRhythmGameReactiveComboDisplay final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager) { _manager = manager; }

 private:
  VP_DESCRIBED(VPRhythmGameReactiveComboDisplay);

  void EveryFrame() override;

  Ref<Text> _comboText;
  int _textSizeLargeCombo = 0;
  int _textSizeMediumCombo = 0;
  int _textSizeSmallCombo = 0;
  Ref<VPRhythmGameManager> _manager;
  bool _nullManagerLogged = false;
};

/// The overall score as a long number, which flashes and squashes as it rises or falls.
class VPRhythmGameReactiveScoreDisplay final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager>) {}
  /// Ignores a value that is not finite.
  void SetScore(float newScore);
  void OnScoreIncreased(float) { _lastScoreIncreaseTime = Time::Now(); }
  void OnScoreDecreased(float) { _lastScoreDecreaseTime = Time::Now(); }

 private:
  VP_DESCRIBED(VPRhythmGameReactiveScoreDisplay);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Text> _scoreTextMesh;
  Ref<Transform> _scaleParent;
  bool _testMode = false;
  float _testModeChanceIncrease = 0.0f;
  float _testModeChanceDecrease = 0.0f;
  Color _scoreIncreaseColor;
  Color _scoreDecreaseColor;
  Color _scoreStableColor;
  float _animationDuration = 0.5f;
  Vec3 _localScaleOnScoreIncrease{0.8f, 1.4f, 1.0f};
  Vec3 _localScaleOnScoreDecrease{1.4f, 0.8f, 1.0f};
  float _currentScore = 0.0f;
  float _lastScoreIncreaseTime = std::numeric_limits<float>::lowest();
  float _lastScoreDecreaseTime = std::numeric_limits<float>::lowest();
};

/// A bar as long as the health, in one of three materials.
class VPRhythmGameHealthDisplay final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager) { _manager = manager; }

 private:
  VP_DESCRIBED(VPRhythmGameHealthDisplay);

  void EveryFrame() override;

  Ref<VPRhythmGameManager> _manager;
  Ref<Transform> _scaleParent;
  Ref<Material> _fullHealthMaterial;
  Ref<Material> _healthyHealthMaterial;
  Ref<Material> _lowHealthMaterial;
  Ref<Renderer> _renderer;
  float _thresholdToShowFullHealth = 1.0f;
  float _thresholdToShowHealthyHealth = 0.3f;
  bool _nullManagerLogged = false;
  Ref<Material> currHealthMat;
};

/// The name of the present chapter.
class VPRhythmGameStageDisplay final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager) { _manager = manager; }

 private:
  VP_DESCRIBED(VPRhythmGameStageDisplay);

  void EveryFrame() override;

  Ref<Text> m_stageText;
  /// One for each chapter.
  std::vector<std::string> m_stageNames;
  Ref<VPRhythmGameManager> _manager;
  int _cachedChapterIndex = -1;
};

/// A difficulty label that goes with the present chapter.
class VPRhythmGameDifficultyDisplay final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager) { _manager = manager; }

 private:
  VP_DESCRIBED(VPRhythmGameDifficultyDisplay);

  void EveryFrame() override;

  Ref<Text> m_difficultyText;
  Color m_difficulty1Color;
  std::string m_difficulty1Name;
  Color m_difficulty2Color;
  std::string m_difficulty2Name;
  Color m_difficulty3Color;
  std::string m_difficulty3Name;
  Color m_difficulty4Color;
  std::string m_difficulty4Name;
  Color m_difficulty5Color;
  std::string m_difficulty5Name;
  Ref<VPRhythmGameManager> _manager;
  int _cachedChapterIndex = -1;
};

/// The score, the longest combo, a letter and the count of each grade, once the song is over.
class VPRhythmGameEndScoreScreen final : public Component {
 public:
  /// Empties all nine texts.
  void Initialize(Ref<VPRhythmGameManager> manager);
  void ReadScores();
  static std::string GetLetterGrade(float scoreRatio);

 private:
  VP_DESCRIBED(VPRhythmGameEndScoreScreen);

  Ref<VPRhythmGameManager> _manager;
  Ref<Text> _scoreTextMesh;
  Ref<Text> _comboTextMesh;
  Ref<Text> _letterGradeTextMesh;
  Ref<Text> _countATextMesh;
  Ref<Text> _countBTextMesh;
  Ref<Text> _countCTextMesh;
  Ref<Text> _countDTextMesh;
  Ref<Text> _countETextMesh;
  Ref<Text> _countFTextMesh;
};

}  // namespace vp
