#pragma once

#include <optional>
#include <vector>

#include "engine/scene/asset.h"

namespace vp {

/// The last stage of the output: named groups that sources are routed to, and a low-pass filter,
/// exposed as "lowpass", that muffles the output while any such source sounds.
class AudioMixer final : public Asset {
 public:
  struct Group {
    VP_DESCRIBED(Group);

    std::string name;
    float volume = 1.0f;
  };

  /// From this cut-off upward, in Hz, the filter does nothing.
  static constexpr float kOpenLowpass = 22000.0f;

  /// False when no parameter has that name.
  bool SetFloat(std::string_view parameter, float value);
  std::optional<float> GetFloat(std::string_view parameter) const;
  float GetLowpass() const { return lowpass; }

  bool HasGroup(std::string_view groupName) const;
  /// 1 for an unknown group.
  float GetGroupVolume(std::string_view groupName) const;

 private:
  VP_DESCRIBED(AudioMixer);

  std::vector<Group> groups{{"Master"}};
  float lowpass = kOpenLowpass;
};

}  // namespace vp
