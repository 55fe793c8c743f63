#pragma once

#include "engine/scene/component.h"

namespace vp {

class AutowalkController;

/// On something that a segment spawned: raised as the mech enters that segment.
class OnEnterSegmentEvent final : public Component {
 public:
  void OnEnterSegment() { _event.Raise(); }

 private:
  VP_DESCRIBED(OnEnterSegmentEvent);

  Event<> _event;
};

/// For editor events: moves the autowalk on to its next biome.
class AutowalkNextBiomeEvent final : public Component {
 public:
  void ToNextBiome();

 private:
  VP_DESCRIBED(AutowalkNextBiomeEvent);

  Ref<AutowalkController> _controller;
};

/// For editor events: pauses and resumes the autowalk.
class AutowalkPauseEvent final : public Component {
 public:
  void Pause();
  void Resume();

 private:
  VP_DESCRIBED(AutowalkPauseEvent);

  Ref<AutowalkController> _controller;
};

}  // namespace vp
