#pragma once

#include "engine/scene/transform.h"

namespace vp {

class AudioSourceLoudness;

class ElevatorTalkerPixel final : public Component {
 public:
  void SetState(bool on);

 private:
  VP_DESCRIBED(ElevatorTalkerPixel);

  Ref<SceneObject> _onRoot;
  Ref<SceneObject> _offRoot;
};

/// A grid of copies of one pixel.
class ElevatorTalkerScreen final : public Component {
 public:
  /// Makes the pixels, all off.
  void Init();
  /// Shows at the next `Refresh`. A place outside the grid counts as its edge.
  void UpdateState(int x, int y, bool on);
  void Refresh();

  int GetXDim() const { return _xDim; }
  int GetYDim() const { return _yDim; }

 private:
  VP_DESCRIBED(ElevatorTalkerScreen);

  int _xDim = 0;
  int _yDim = 0;
  Vec2 _spacing{1.0f, 1.0f};
  Ref<ElevatorTalkerPixel> _pixelTemplate;

  Ref<Transform> _pixelParent;
  // Column by column.
  std::vector<Ref<ElevatorTalkerPixel>> _pixels;
  std::vector<bool> _pixelState;
  bool _isDirty = true;
};

/// Scrolls a graph of the loudness across pixel screens.
class ElevatorTalker final : public Component {
 public:
  /// The recent values of one screen, one for each column.
  class ScreenHelper {
   public:
    explicit ScreenHelper(Ref<ElevatorTalkerScreen> screen);

    void PushLoudness(float value);
    /// The columns run from the second-oldest value to the newest, and the last shows the oldest.
    void RefreshScreen();

   private:
    Ref<ElevatorTalkerScreen> _screen;
    int _maxRow;
    int _maxHeight;
    std::vector<float> _loudness;
    int _currentRow = 0;
  };

 private:
  VP_DESCRIBED(ElevatorTalker);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  float _loudnessScale = 3.0f;
  float _updateRate = 0.1f;  // seconds between columns
  std::vector<Ref<ElevatorTalkerScreen>> _screens;

  std::vector<ScreenHelper> _helpers;
  float _timer = 0.0f;
};

}  // namespace vp
