/*
 * Finds mixer groups by name and works out their effective volume and pitch by multiplying up the
 * chain of parents. Parents are stored as indices into the group list, which is checked for
 * circles on loading, because the recursive totals would never end on one.
 */
#include "game/audio/vp_audio_mixer.h"

#include "engine/content/describe.h"
#include "game/audio/vp_audio_manager.h"

namespace vp::VPAudio {

VP_DESCRIBE(VPAudioMixer::MixerGroup) { VP_FIELDS(groupName, parentIndex, volume, pitch); }

std::shared_ptr<VPAudioMixer::MixerGroup> VPAudioMixer::MixerGroup::GetParent() const {
  const Ref<VPAudioManager> manager = VPAudioManager::Find();
  // An index past the end makes a root, just as a negative one does. Without a manager every group
  // stands alone.
  if (parentIndex < 0 || !manager || !manager->mixer) return nullptr;
  const auto& groups = manager->mixer->allMixers;
  return parentIndex < std::ssize(groups) ? groups[parentIndex] : nullptr;
}

float VPAudioMixer::MixerGroup::GetTotalVolume() const {
  const auto parent = GetParent();
  // A group at 0.5 under one at 0.8 under a root at 1 totals 0.4.
  return parent ? volume * parent->GetTotalVolume() : volume;
}

float VPAudioMixer::MixerGroup::GetTotalPitch() const {
  const auto parent = GetParent();
  return parent ? pitch * parent->GetTotalPitch() : pitch;
}

VP_DESCRIBE(VPAudioMixer, Asset) { VP_FIELDS(allMixers); }

void VPAudioMixer::WhenLoaded() {
  const int count = static_cast<int>(allMixers.size());
  for (int start = 0; start < count; ++start) {
    int steps = 0;
    for (int i = start; i >= 0 && i < count && allMixers[i]; i = allMixers[i]->parentIndex) {
      // A path without a circle visits each group at most once, so with three groups a fourth step
      // proves a circle.
      if (++steps > count) Fail("The parents of mixer group {} lead round in a circle", start);
    }
  }
}

std::shared_ptr<VPAudioMixer::MixerGroup> VPAudioMixer::GetMixerGroup(VPMixer groupName) const {
  for (const auto& group : allMixers) {
    // Matches by name, not by index; the first of two equal names wins.
    if (group && group->groupName == groupName) return group;
  }
  return nullptr;
}

void VPAudioMixer::ClearAllInputs() {
  for (const auto& group : allMixers) {
    if (group) group->ClearInputs();
  }
}

}  // namespace vp::VPAudio
