#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPMusicEvent;

/// The destroyed plaza, where walking through trigger volumes starts and stops the music.
class PlazaDestroyedMusicManager final : public Component {
 public:
  class MusicAndTriggers : public std::enable_shared_from_this<MusicAndTriggers> {
   public:
    Ref<VPMusicEvent> GetMusicEvent() const { return _musicEvent; }
    void Initialize(PlazaDestroyedMusicManager& manager);

   private:
    VP_DESCRIBED(MusicAndTriggers);

    using Handler = void (MusicAndTriggers::*)(Collider&);

    void Subscribe(Ref<SceneObject> collidersParent, Handler onEnter);
    void OnStartCollider(Collider& other);
    void OnStopCollider(Collider& other);

    Ref<VPMusicEvent> _musicEvent;
    /// The colliders below these are the triggers.
    Ref<SceneObject> _startMusicCollidersParent;
    Ref<SceneObject> _stopMusicCollidersParent;
    Ref<PlazaDestroyedMusicManager> _manager;
  };

  /// Never replaces music that is not one of its own.
  void PlayMusicEvent(Ref<VPMusicEvent> music, float fadeTime);

 private:
  VP_DESCRIBED(PlazaDestroyedMusicManager);

  void WhenWoken() override;

  std::vector<std::shared_ptr<MusicAndTriggers>> _musics;
  std::vector<Ref<VPMusicEvent>> _ownedMusicEvents;
};

}  // namespace vp
