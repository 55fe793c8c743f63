#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

struct FrameTask;

class AnimationClip;
class AnimationRig;

/// Plays one clip at a time on its object and those below it, in scaled time and with the clip's
/// events. While disabled or inactive it waits where it is.
class ClipPlayer final : public Component {
 public:
  ClipPlayer();
  ~ClipPlayer() override;

  /// The default clip.
  Ref<AnimationClip> clip;
  /// Others that can be played by name.
  std::vector<Ref<AnimationClip>> clips;
  bool playOnStart = false;
  float speed = 1.0f;

  /// Plays the default clip from its start, unless it is playing already. False when there is none.
  bool Play();
  /// Likewise for the clip of that name. An unknown name logs an error.
  bool Play(std::string_view clipName);
  /// Leaves the pose as it is.
  void Stop() { playing = nullptr; }

  /// True from `Play` until the clip, unless it loops, has shown its last pose.
  bool IsPlaying() const { return static_cast<bool>(playing); }
  /// Empty when it has none of that name.
  Ref<AnimationClip> FindClip(std::string_view clipName) const;
  /// Seconds since the start of the clip.
  float GetTime() const { return static_cast<float>(time); }

 private:
  VP_DESCRIBED(ClipPlayer);

  static const FrameTask kTask;
  static void AdvanceAll();
  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;
  bool Start(Ref<AnimationClip> chosen);
  void Advance(float seconds);

  std::unique_ptr<AnimationRig> rig;
  Ref<AnimationClip> playing;
  double time = 0.0;
  bool isAtStart = false;
};

}  // namespace vp
