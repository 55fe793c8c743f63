#pragma once

#include "engine/math/color.h"
#include "engine/scene/transform.h"

namespace vp {

class Text;
class UiRect;

/// One shown line.
class SubtitleDisplayObject final : public Component {
 public:
  /// `life` is in scaled seconds.
  void Populate(std::string_view text, Color color, float life);
  /// Takes this frame off its life; true once none is left.
  bool TickLife();
  float GetMaxWidth() const;
  float GetHeight() const { return _height; }
  const std::string& GetText() const;

 private:
  VP_DESCRIBED(SubtitleDisplayObject);

  Ref<Text> _text;
  Ref<UiRect> _rect;

  float _height = 0.0f;
  float _life = 0.0f;
};

/// Points from the edge of the text block toward a speaker who is out of view.
class SubtitleDirectionalArrow final : public Component {
 public:
  void Populate(Ref<Transform> follow, Color color, Vec3 blockCentre, Vec2 blockSize);
  void Tick(Vec3 blockCentre, Vec2 blockSize);

 private:
  VP_DESCRIBED(SubtitleDirectionalArrow);

  /// From the block's centre.
  Vec2 GetPointOnEdge(Vec3 localSpeaker) const;

  /// Stands for the view, by its position and forward.
  Ref<Transform> _subtitleControllerRoot;
  Ref<Transform> _arrowIconRoot;
  /// Its glyph points along +x.
  Ref<Text> _arrowIcon;
  float _rectAdjustSpeed = 3.0f;
  float _cornerRadius = 0.4f;
  /// The cosine of the angle from the forward within which a speaker is in view.
  float _showThreshold = 0.3f;

  Vec2 _currentArrowRect;  // half extents
  Vec3 _currentArrowCenter;
  Ref<Transform> _follow;
};

/// Keeps the subtitles at the camera, turning after the view with a soft lag.
class SubtitleCameraFollower final : public Component {
 private:
  VP_DESCRIBED(SubtitleCameraFollower);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void AfterFrame() override;
  void OnMainCameraChanged();

  Ref<Transform> _subtitleRoot;
  float _catchUpSpeed = 10.0f;

  Ref<Transform> _cameraTransform;
};

}  // namespace vp
