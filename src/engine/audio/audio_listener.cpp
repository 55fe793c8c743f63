/*
 * Keeps the enabled listeners in one shared list, newest last. Enabling appends and disabling
 * erases from any place, so when the newest goes, the one enabled before it hears again.
 */
#include "engine/audio/audio_listener.h"

#include "engine/base/immortal.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

struct Listeners {
  std::vector<Ref<AudioListener>> enabled;
};

}  // namespace

VP_DESCRIBE(AudioListener, Component) {}

Ref<AudioListener> AudioListener::GetActive() {
  const auto& listeners = Immortal<Listeners>().enabled;
  return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::WhenEnabled() { Immortal<Listeners>().enabled.emplace_back(this); }

void AudioListener::WhenDisabled() { std::erase(Immortal<Listeners>().enabled, this); }

}  // namespace vp
