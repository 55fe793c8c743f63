/*
 * Turns the controller's state into texts, colours and scales. The judgement and the score are
 * pushed in by the controller with each grade and only animated per frame, while combo, health,
 * stage and difficulty are polled from the controller on each frame. The end screen is filled
 * once, when the controller finds the song finished. Displays that poll need Initialize to hand
 * them the manager, and do nothing while it or its controller is missing.
 */
#include "game/rhythm/game/vp_rhythm_game_displays.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameJudgementDisplay, Component) {
  VP_FIELDS(_judgementText, _judgementAColor, _judgementAName, _judgementBColor, _judgementBName,
            _judgementCColor, _judgementCName, _judgementDColor, _judgementDName, _judgementEColor,
            _judgementEName, _judgementFColor, _judgementFName, _judgementDisplayTimeoutSeconds,
            _judgementDisplayAnimationSeconds);
}
VP_DESCRIBE(VPRhythmGameReactiveComboDisplay, Component) {
  VP_FIELDS(_comboText, _textSizeLargeCombo, _textSizeMediumCombo, _textSizeSmallCombo);
}
VP_DESCRIBE(VPRhythmGameReactiveScoreDisplay, Component) {
  VP_FIELDS(_scoreTextMesh, _scaleParent, _testMode, _testModeChanceIncrease,
            _testModeChanceDecrease, _scoreIncreaseColor, _scoreDecreaseColor, _scoreStableColor,
            _animationDuration, _localScaleOnScoreIncrease, _localScaleOnScoreDecrease);
}
VP_DESCRIBE(VPRhythmGameHealthDisplay, Component) {
  VP_FIELDS(_scaleParent, _fullHealthMaterial, _healthyHealthMaterial, _lowHealthMaterial,
            _renderer, _thresholdToShowFullHealth, _thresholdToShowHealthyHealth);
}
VP_DESCRIBE(VPRhythmGameStageDisplay, Component) { VP_FIELDS(m_stageText, m_stageNames); }
VP_DESCRIBE(VPRhythmGameDifficultyDisplay, Component) {
  VP_FIELDS(m_difficultyText, m_difficulty1Color, m_difficulty1Name, m_difficulty2Color,
            m_difficulty2Name, m_difficulty3Color, m_difficulty3Name, m_difficulty4Color,
            m_difficulty4Name, m_difficulty5Color, m_difficulty5Name);
}
VP_DESCRIBE(VPRhythmGameEndScoreScreen, Component) {
  VP_FIELDS(_scoreTextMesh, _comboTextMesh, _letterGradeTextMesh, _countATextMesh, _countBTextMesh,
            _countCTextMesh, _countDTextMesh, _countETextMesh, _countFTextMesh);
}

namespace {

constexpr float kJudgementGrowth = 0.5f;
constexpr int kLargeComboFrom = 25;
constexpr int kMediumComboFrom = 10;
constexpr float kScoreDigits = 1'000'000.0f;

Ref<VPRhythmGameController> ControllerOf(const Ref<VPRhythmGameManager>& manager) {
  return manager ? manager->GetVPRhythmGameController() : nullptr;
}

/// Logs once that the manager is missing, and answers whether the display can go on.
bool HasController(const Ref<VPRhythmGameManager>& manager, bool& logged) {
  if (ControllerOf(manager)) return true;
  // The exchange sets the display's own flag and gives back its old value, so each display writes
  // the error once and not on every frame.
  if (!std::exchange(logged, true))
    Log::Error("Missing manager or VPRhythmGameController, breaking");
  return false;
}

// The digits argument is the least width of the leading part, and the seven zeros after it are
// fixed text without any precision. A score of 0.5 with 7 digits becomes 500000, padded to
// 0500000, and shows as 05000000000000. The score must be finite for the rounding to have a
// defined result.
std::string ScoreDigits(float score, int digits) {
  return fmt::format("{:0{}}0000000", std::llround(score * kScoreDigits), digits);
}

}  // namespace

void VPRhythmGameJudgementDisplay::Initialize(Ref<VPRhythmGameManager> manager) {
  _manager = manager;
  // The growth is always reckoned from this scale, so it must be taken while the text has its
  // normal size. Taken at the full one and a half, it would let the next grade grow to 2.25 times.
  _textSizeBaseLocalScale = _judgementText->GetTransform()->GetLocalScale();
}

void VPRhythmGameJudgementDisplay::ReceiveScoreGrade(VPRhythmGameController::ScoreGrade grade) {
  using Grade = VPRhythmGameController::ScoreGrade;
  // The grade is the index into this table, so its order must follow the enum from A to F.
  const std::pair<const std::string*, Color> looks[] = {
      {&_judgementAName, _judgementAColor}, {&_judgementBName, _judgementBColor},
      {&_judgementCName, _judgementCColor}, {&_judgementDName, _judgementDColor},
      {&_judgementEName, _judgementEColor}, {&_judgementFName, _judgementFColor}};
  const auto& [name, color] =
      looks[static_cast<int>(grade) <= static_cast<int>(Grade::F) ? static_cast<int>(grade)
                                                                  : static_cast<int>(Grade::F)];
  _judgementText->SetText(*name);
  _judgementText->SetColor(color);
  // This restarts the growth, also when the last grade is still on show.
  _lastJudgement = Time::Now();
}

void VPRhythmGameJudgementDisplay::EveryFrame() {
  // Before the first grade the stamp is the lowest float, so the elapsed time is huge and the text
  // is emptied.
  const float elapsed = Time::Now() - _lastJudgement;
  if (elapsed > 0.0f && elapsed < _judgementDisplayTimeoutSeconds) {
    // With the default 0.2 s, a grade 0.1 s old stands at 1.25 times its size. From 0.2 s until
    // the timeout it keeps the full 1.5.
    const float grown = Math::Min(elapsed / _judgementDisplayAnimationSeconds, 1.0f);
    _judgementText->GetTransform()->SetLocalScale(_textSizeBaseLocalScale *
                                                  (1.0f + kJudgementGrowth * grown));
  } else if (elapsed > _judgementDisplayTimeoutSeconds) {
    _judgementText->SetText("");
  }
}

void VPRhythmGameReactiveComboDisplay::EveryFrame() {
  if (!HasController(_manager, _nullManagerLogged)) return;
  const int combo = ControllerOf(_manager)->CurrentCombo();
  // The limits are tested from the largest down and belong to the higher step: 9 is small, 10
  // medium, 25 large. The sizes are 0 in the class, so they have to be set through the fields.
  if (combo >= kLargeComboFrom) {
    _comboText->SetText(fmt::format("{0} COMBO!!!", combo));
    _comboText->SetFontSize(static_cast<float>(_textSizeLargeCombo));
  } else if (combo >= kMediumComboFrom) {
    _comboText->SetText(fmt::format("{0} COMBO!!", combo));
    _comboText->SetFontSize(static_cast<float>(_textSizeMediumCombo));
  } else if (combo >= 1) {
    _comboText->SetText(fmt::format("{0} COMBO!", combo));
    _comboText->SetFontSize(static_cast<float>(_textSizeSmallCombo));
  } else {
    _comboText->SetText("");
  }
}

void VPRhythmGameReactiveScoreDisplay::WhenStarted() {
  _scoreTextMesh->SetText(ScoreDigits(_currentScore, 8));
}

void VPRhythmGameReactiveScoreDisplay::SetScore(float newScore) {
  // An infinite score would otherwise pass the comparisons below and reach the rounding in
  // ScoreDigits.
  if (!std::isfinite(newScore)) return;
  if (newScore > _currentScore) {
    OnScoreIncreased(newScore);
  } else if (newScore < _currentScore) {
    OnScoreDecreased(newScore);
  } else {
    // An equal score must not stamp a time, or each grade that leaves the score alone would start
    // the flash again.
    return;
  }
  _currentScore = newScore;
  _scoreTextMesh->SetText(ScoreDigits(_currentScore, 7));
}

void VPRhythmGameReactiveScoreDisplay::EveryFrame() {
  if (_testMode) {
    // The draw runs from 0 to 10 on each frame, so a chance of 1 means about one frame in ten and
    // 10 nearly every frame.
    if (Random::Range(0.0f, 10.0f) < _testModeChanceIncrease) SetScore(Random::Range(0.0f, 10.0f));
    if (Random::Range(0.0f, 10.0f) < _testModeChanceDecrease) SetScore(-Random::Range(0.0f, 10.0f));
  }
  // The later of the two changes decides the look, and a tie counts as a fall. Before any change
  // both stamps are the lowest float, which brings k to 1 and shows the stable colour at normal
  // scale.
  const bool rose = _lastScoreIncreaseTime > _lastScoreDecreaseTime;
  const float stamp = rose ? _lastScoreIncreaseTime : _lastScoreDecreaseTime;
  const float k = Math::Clamp01((Time::Now() - stamp) / _animationDuration);
  const Color changed = rose ? _scoreIncreaseColor : _scoreDecreaseColor;
  _scoreTextMesh->SetColor(Lerp(changed, _scoreStableColor, k));
  // With the defaults, 0.25 s after a rise k is 0.5 and the scale is halfway back from (0.8, 1.4,
  // 1) to one, at (0.9, 1.2, 1).
  _scaleParent->SetLocalScale(
      Lerp(rose ? _localScaleOnScoreIncrease : _localScaleOnScoreDecrease, Vec3::One(), k));
}

void VPRhythmGameHealthDisplay::EveryFrame() {
  if (!HasController(_manager, _nullManagerLogged)) return;
  const float health = ControllerOf(_manager)->CurrentHealthLevel();
  // The bar is full from the threshold on, not only at a health of 1: with a threshold of 0.8, a
  // health of 0.4 gives half a bar. The threshold must be above zero.
  _scaleParent->SetLocalScale({Math::Clamp01(health / _thresholdToShowFullHealth), 1.0f, 1.0f});
  // With the default limits of 1 and 0.3, a single lost step from full health already changes to
  // the healthy material, and the low one shows below 0.3.
  const Ref<Material> material = health >= _thresholdToShowFullHealth      ? _fullHealthMaterial
                                 : health >= _thresholdToShowHealthyHealth ? _healthyHealthMaterial
                                                                           : _lowHealthMaterial;
  // The renderer is touched only when the material changes. The remembered one starts empty, so
  // the first frame sets it.
  if (material == currHealthMat) return;
  VPMaterialManager::SetBaseMaterial(_renderer, material);
  currHealthMat = material;
}

void VPRhythmGameStageDisplay::EveryFrame() {
  const Ref<VPRhythmGameController> controller = ControllerOf(_manager);
  if (!controller) return;
  const int index = controller->CurrentChapterIndex();
  if (index == _cachedChapterIndex) return;
  _cachedChapterIndex = index;
  // A chapter without a name leaves the last name standing, and its index is remembered all the
  // same, so it is not looked up again until the chapter changes.
  if (index >= 0 && index < static_cast<int>(m_stageNames.size())) {
    m_stageText->SetText(m_stageNames[index]);
  }
}

void VPRhythmGameDifficultyDisplay::EveryFrame() {
  const Ref<VPRhythmGameController> controller = ControllerOf(_manager);
  if (!controller) return;
  const int index = controller->CurrentChapterIndex();
  if (index == _cachedChapterIndex) return;
  _cachedChapterIndex = index;
  const auto show = [this](const std::string& name, Color color) {
    m_difficultyText->SetText(name);
    m_difficultyText->SetColor(color);
  };
  // The difficulty of each chapter is fixed here by its index, so chapters that are added, removed
  // or moved need this table changed with them. An index outside 0 to 10 keeps the last label.
  switch (index) {
    case 0:
    case 4:
    case 7:
      return show(m_difficulty1Name, m_difficulty1Color);
    case 1:
    case 5:
      return show(m_difficulty2Name, m_difficulty2Color);
    case 2:
    case 3:
    case 6:
    case 8:
      return show(m_difficulty3Name, m_difficulty3Color);
    case 9:
      return show(m_difficulty4Name, m_difficulty4Color);
    case 10:
      return show(m_difficulty5Name, m_difficulty5Color);
    default:
      return;
  }
}

// ReadScores uses the manager kept here without a check, so this must come first.
void VPRhythmGameEndScoreScreen::Initialize(Ref<VPRhythmGameManager> manager) {
  _manager = manager;
  for (const Ref<Text> text :
       {_scoreTextMesh, _comboTextMesh, _letterGradeTextMesh, _countATextMesh, _countBTextMesh,
        _countCTextMesh, _countDTextMesh, _countETextMesh, _countFTextMesh}) {
    text->SetText("");
  }
}

// Takes the results as they stand at the call; the texts do not follow later changes. A ratio of
// 0.875 reads as 87.50%.
void VPRhythmGameEndScoreScreen::ReadScores() {
  const VPRhythmGameController& controller = *_manager->GetVPRhythmGameController();
  const float ratio = controller.OverallScoreRatio();
  _scoreTextMesh->SetText(fmt::format("SCORE: {0:.2f}%", ratio * 100.0f));
  _comboTextMesh->SetText(fmt::format("MAX COMBO: {0}", controller.MaxCombo()));
  _letterGradeTextMesh->SetText(GetLetterGrade(ratio));
  _countATextMesh->SetText(fmt::format("A NOTES: {0}", controller.ScoreGradeCountA()));
  _countBTextMesh->SetText(fmt::format("B NOTES: {0}", controller.ScoreGradeCountB()));
  _countCTextMesh->SetText(fmt::format("C NOTES: {0}", controller.ScoreGradeCountC()));
  _countDTextMesh->SetText(fmt::format("D NOTES: {0}", controller.ScoreGradeCountD()));
  _countETextMesh->SetText(fmt::format("E NOTES: {0}", controller.ScoreGradeCountE()));
  _countFTextMesh->SetText(fmt::format("F NOTES: {0}", controller.ScoreGradeCountF()));
}

// The limits themselves belong to the lower letter: exactly 0.9f gives B. These letters rate the
// whole song and are not the grades of single notes, so there is an S and nothing below D.
std::string VPRhythmGameEndScoreScreen::GetLetterGrade(float scoreRatio) {
  if (scoreRatio > 0.99f) return "S";
  if (scoreRatio > 0.9f) return "A";
  if (scoreRatio > 0.8f) return "B";
  if (scoreRatio > 0.6f) return "C";
  return "D";
}

}  // namespace vp
