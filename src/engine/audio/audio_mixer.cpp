/*
 * Looks up mixer settings by name: the one exposed parameter, and the groups by linear search,
 * where the first of two equal names wins.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/content/describe.h"

namespace vp {
namespace {

constexpr std::string_view kLowpassParameter = "lowpass";

}  // namespace

VP_DESCRIBE(AudioMixer::Group) { VP_FIELDS(name, volume); }

VP_DESCRIBE(AudioMixer, Asset) { VP_FIELDS(groups, lowpass); }

// The value is stored as given, without a range check.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  if (parameter != kLowpassParameter) return false;
  lowpass = value;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  return parameter == kLowpassParameter ? std::optional(lowpass) : std::nullopt;
}

bool AudioMixer::HasGroup(std::string_view groupName) const {
  return std::ranges::find(groups, groupName, &Group::name) != groups.end();
}

// The fallback of 1 leaves a source routed to a missing group at its own volume; `HasGroup` tells
// the two cases apart.
float AudioMixer::GetGroupVolume(std::string_view groupName) const {
  const auto group = std::ranges::find(groups, groupName, &Group::name);
  return group != groups.end() ? group->volume : 1.0f;
}

}  // namespace vp
