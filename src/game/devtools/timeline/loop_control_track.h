#pragma once

#include <string>
#include <vector>

#include "engine/animation/timeline/timeline.h"

namespace vp {

/// What a loop clip does: it counts each pass through its section, and the section repeats until it
/// reports that it is complete.
class LoopControlBehaviour : public ClipBehaviour {
 public:
  /// True in the base: each section plays once.
  virtual bool IsComplete() const { return true; }
  virtual void OnEachLoopStart() {}
  virtual void OnEachLoopEnd(int /*loopCount*/) {}
  void IterateLoop();

  int _doneLoops = 0;

 private:
  VP_DESCRIBED(LoopControlBehaviour);
};

/// A clip of a loop-control track, whose behaviour is made fresh from an authored one at each play.
class LoopControlClipBase : public TimelineClipAsset {
 public:
  std::shared_ptr<ClipBehaviour> CreateBehaviour() override { return MakeBehaviour(); }
  ClipCapabilities GetCapabilities() const override { return ClipCapabilities::None; }

 protected:
  virtual std::shared_ptr<LoopControlBehaviour> MakeBehaviour() const = 0;

 private:
  VP_DESCRIBED(LoopControlClipBase);
};

/// A loop clip whose behaviour is a copy of `Template`.
template <class T>
class LoopControlClip : public LoopControlClipBase {
 public:
  T Template;

 protected:
  std::shared_ptr<LoopControlBehaviour> MakeBehaviour() const override {
    return std::make_shared<T>(Template);
  }
};

/// Watches one loop clip at a time: when the play head leaves it, its behaviour counts a loop, and
/// unless it is complete the timeline goes back to the clip's start.
class LoopControlMixerBehaviour final : public TrackMixer {
 public:
  void Init(std::vector<double> clipStartTimes) { _clipStartTimes = std::move(clipStartTimes); }
  void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) override;

 private:
  std::vector<double> _clipStartTimes;
  int _activeLoop = 0;
  bool _enteredLoop = false;
};

/// A track of sections that repeat.
class LoopControlTrack final : public TimelineTrack {
 public:
  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(LoopControlTrack);
};

/// Logs each pass and completes after `_numLoops`.
class TestLoopControlBehaviourChild final : public LoopControlBehaviour {
 public:
  bool IsComplete() const override { return _isComplete; }
  void OnEachLoopStart() override;
  void OnEachLoopEnd(int loopCount) override;

  std::string _message;
  int _numLoops = 1;
  bool _isComplete = false;

 private:
  VP_DESCRIBED(TestLoopControlBehaviourChild);
};

class TestLoopControlClip final : public LoopControlClip<TestLoopControlBehaviourChild> {
 private:
  VP_DESCRIBED(TestLoopControlClip);
};

}  // namespace vp
