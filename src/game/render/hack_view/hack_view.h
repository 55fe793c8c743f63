#pragma once

#include <array>
#include <span>

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class LineRenderer;
class Text;

/// A floating label that mocks a hacker's overlay: a handle, an address, coordinates and two
/// flickering figures. All labels show and hide together, and each new one hides them all.
class HackViewInfo final : public Component {
 public:
  static void Appear() { _enabledFrac = 1.0f; }
  static void Disappear() { _enabledFrac = 0.0f; }
  static void ResetStatics();

  Ref<Transform> GetTarget() const { return _target; }
  /// Also shrinks the label to nothing and puts it at the target.
  void SetTarget(Ref<Transform> target);

  /// Shows a made-up address and ping, such as "12.201.7.99 [40s]".
  void SetToRandIP(Text& field);
  /// Answers the index after the last digit. Throws when the number does not fit.
  static int WriteIntToBuffer(int n, std::span<char> buffer, int start);
  static void SetToPercent(Text& field, float value);

 private:
  VP_DESCRIBED(HackViewInfo);

  void WhenWoken() override { ResetStatics(); }
  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;

  static inline float _enabledFrac = 0.0f;
  static inline int _id = 0;  // the labels started since the last reset

  float _lerpSpeed = 1.0f;
  Curve _scaleCurve;
  Ref<LineRenderer> _calloutLine;
  // These turn a uniform draw from 0..1 into the number shown.
  Curve _pingDistribution, _fcrDistribution, _artDistribution;
  Ref<Text> _nameField, _ipField, _fcrField, _artField, _locField;
  float _kpiFreq = 0.1f;  // the chance in each frame that the two figures change

  std::array<char, 32> _ipBuffer{};  // room for any ping
  Ref<Transform> _target;
};

/// Gives its object a label when it wakes.
class HackViewTarget final : public Component {
 private:
  VP_DESCRIBED(HackViewTarget);

  void WhenWoken() override;

  Ref<HackViewInfo> labelTemplate;
};

}  // namespace vp
