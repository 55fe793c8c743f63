#pragma once

#include "engine/audio/audio_source.h"
#include "engine/audio/synth_clip.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/audio/vp_audio_pool.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/world_test.h"

namespace vp {

/// A world with the bundled audio managers, past the frames in which nothing plays on enable.
class SoundTest : public WorldTest {
 protected:
  using Emitter = VPAudio::VPAudioEmitter;
  using EventType = VPAudio::VPAudioData::EventType;

  explicit SoundTest(std::string_view overrides = "{}") {
    LoadObjects(fmt::format(
        R"({{"name": "Services", "components": {{"VPTimeInfo": {{}}, "GlobalCoroutineContainer": {{}}}}}},
           {{"name": "Audio", "template": "@templates/audio/audio_managers", "overrides": {}}})",
        overrides));
    audio = VPAudio::VPAudioManager::Find();
    RunSeconds(1.1f);
  }

  static std::shared_ptr<VPAudioClip> Entry(float length) {
    const Ref<SynthClip> clip = Create<SynthClip>();
    clip->length = length;
    clip->wave = SynthClip::Wave::Square;
    clip->volume = 1.0f;
    return std::make_shared<VPAudioClip>(clip);
  }

  template <class T = VPAudioEvent>
  static Ref<T> Sound(EventType type, float length = 2.0f) {
    const Ref<T> event = Spawn<T>("Sound");
    event->data->eventType = type;
    event->data->clipData = Entry(length);
    return event;
  }

  /// A mech with nothing but the places that sounds need.
  static Ref<VPMech> SpawnMech() {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech = Spawn<VPMech>("Mech");
    mech->motionRoot = mech->interiorRoot = mech->GetTransform();
    mech->InteriorAudioEmitterRoot =
        SceneObject::Create("Sounds", mech->motionRoot)->GetTransform();
    mech->roroTalkTarget = SceneObject::Create("Talk point")->GetTransform();
    return mech;
  }

  /// What the latest play of the event sounds at; 0 when it is over or muted.
  static float Heard(Ref<VPAudioEvent> event) {
    for (const Ref<Emitter> emitter : FindAllInScenes<Emitter>()) {
      if (emitter->lastPlayedEvent != event) continue;
      const Ref<AudioSource> source = emitter->GetActiveSource();
      return source->IsPlaying() && !source->mute ? source->volume : 0.0f;
    }
    return 0.0f;
  }

  Ref<VPAudio::VPAudioManager> audio;
};

}  // namespace vp
