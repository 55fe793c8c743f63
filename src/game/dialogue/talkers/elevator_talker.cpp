/*
 * Draws a scrolling graph of a voice on grids of on/off pixels. On waking, the talker builds each
 * screen's grid, then a helper that keeps one loudness value for each column. When the timer
 * fills, the scaled loudness goes into every helper's ring buffer; the helper turns that buffer
 * into pixel states, and the screen shows them in one pass.
 */
#include "game/dialogue/talkers/elevator_talker.h"

#include "game/dialogue/talkers/talker_support.h"

namespace vp {
namespace {

/// What the lowest pixel needs, so that silence shows nothing.
constexpr float kGraphFloor = 0.05f;

}  // namespace

VP_DESCRIBE(ElevatorTalkerPixel, Component) { VP_FIELDS(_onRoot, _offRoot); }

void ElevatorTalkerPixel::SetState(bool on) {
  _onRoot->SetActive(on);
  _offRoot->SetActive(!on);
}

VP_DESCRIBE(ElevatorTalkerScreen, Component) { VP_FIELDS(_xDim, _yDim, _spacing, _pixelTemplate); }

void ElevatorTalkerScreen::Init() {
  if (_xDim < 1 || _yDim < 1) Fail("{} needs an _xDim and a _yDim of at least 1", GetLabel());
  _pixelParent = GetTransform();
  _pixels.clear();
  for (int x = 0; x < _xDim; ++x) {
    for (int y = 0; y < _yDim; ++y) {
      const auto pixel = _pixels.emplace_back(Instantiate(_pixelTemplate, _pixelParent));
      pixel->GetTransform()->SetLocalPosition(Vec3(Scale(_spacing, Vec2Int{x, y}.ToFloat())));
      pixel->SetState(false);
    }
  }
  _pixelState.assign(_pixels.size(), false);
  _pixelTemplate->GetSceneObject()->SetActive(false);
  _isDirty = true;
}

void ElevatorTalkerScreen::UpdateState(int x, int y, bool on) {
  // Pixels lie column by column, as `Init` makes them: with a `_yDim` of 4, the place (2, 1) is
  // index 2 * 4 + 1 = 9.
  _pixelState.at(Math::Clamp(x, 0, _xDim - 1) * _yDim + Math::Clamp(y, 0, _yDim - 1)) = on;
  _isDirty = true;
}

void ElevatorTalkerScreen::Refresh() {
  if (!std::exchange(_isDirty, false)) return;
  for (size_t i = 0; i < _pixels.size(); ++i) _pixels[i]->SetState(_pixelState[i]);
}

ElevatorTalker::ScreenHelper::ScreenHelper(Ref<ElevatorTalkerScreen> screen)
    : _screen(screen),
      _maxRow(screen->GetXDim()),
      _maxHeight(screen->GetYDim()),
      _loudness(_maxRow) {}

void ElevatorTalker::ScreenHelper::PushLoudness(float value) {
  _loudness.at(_currentRow) = value;
  _currentRow = (_currentRow + 1) % _maxRow;
}

void ElevatorTalker::ScreenHelper::RefreshScreen() {
  for (int x = 0; x < _maxRow; ++x) {
    const float value = _loudness[(_currentRow + 1 + x) % _maxRow];
    for (int y = 0; y < _maxHeight; ++y) {
      const float height = static_cast<float>(y) / static_cast<float>(_maxHeight);
      // With four rows the heights are 0, 0.25, 0.5 and 0.75, so a value of 0.6 lights the lowest
      // three, the third because 0.55 is still below it.
      _screen->UpdateState(x, y, height + kGraphFloor < value);
    }
  }
  _screen->Refresh();
}

VP_DESCRIBE(ElevatorTalker, Component) {
  VP_FIELDS(_loudness, _loudnessScale, _updateRate, _screens);
}

void ElevatorTalker::WhenWoken() {
  for (const auto screen : _screens) {
    // Must come before the helper, whose modulo needs the column count of at least 1 that `Init`
    // enforces.
    screen->Init();
    _helpers.emplace_back(screen);
  }
}

void ElevatorTalker::EveryFrame() {
  _timer += Time::Delta();
  if (_timer < _updateRate) return;
  // Surplus time is dropped, so a long frame adds one column, not several.
  _timer = 0.0f;
  for (ScreenHelper& helper : _helpers) {
    helper.PushLoudness(_loudness->lerpLoudness * _loudnessScale);
    helper.RefreshScreen();
  }
}

}  // namespace vp
