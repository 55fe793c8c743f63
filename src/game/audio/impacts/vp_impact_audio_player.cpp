/*
 * Turns a hit into a volume, an event, a place and a space, and starts the sound if it is
 * admitted. Every overload ends in the last one, which alone checks the limits and records the
 * start. The count for the frame and the list of held emitters are what the caps are tested
 * against, and `EveryFrame` renews both.
 */
#include "game/audio/impacts/vp_impact_audio_player.h"

#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {
namespace {

using VPAudio::VPAudioManager;

// A sound is refused only once a count is above its cap: 3 may start in a frame and 11 be alive.
constexpr int maxCollisionSoundsPerFrame = 2;
constexpr size_t maxCollisionSounds = 10;
constexpr float minVolThreshold = 0.1f;
// A radius of 20, squared, so that the distance test needs no root.
constexpr float maxSqDistanceToPlay = 400.0f;
/// Sounds that the list, and each event's list of emitters, have room for: the most that the caps
/// admit at once, and as many again of those that pass them by.
constexpr size_t kSoundsReserved = 2 * (maxCollisionSounds + 1);

}  // namespace

VP_DESCRIBE(VPImpactAudioPlayer, Component) { VP_FIELDS(impactEvents, volumeMult); }

void VPImpactAudioPlayer::WhenWoken() {
  instance = this;
  activeCollisionSounds.reserve(kSoundsReserved);
  for (Ref<VPAudioEvent> event : impactEvents) {
    if (event) event->allAttachedEmitters.reserve(kSoundsReserved);
  }
}

void VPImpactAudioPlayer::EveryFrame() {
  collisionSoundsPlayedThisFrame = 0;
  // Ended sounds give up their place under the cap only here, so one that ends during a frame
  // counts until the next pass.
  std::erase_if(activeCollisionSounds, [](const VPAudio::HeldEmitter& sound) { return !sound; });
}

void VPImpactAudioPlayer::PlayImpactSound(const Collision& collision, ImpactSoundType type,
                                          bool priority) {
  // `None` sits at 12, before `Gooey` at 13, so `impactEvents` needs an entry at its index too,
  // though it is not played from here.
  if (type == ImpactSoundType::None) return;
  PlayImpactSound(collision, impactEvents.at(ToInt(type)), priority);
}

void VPImpactAudioPlayer::PlayImpactSound(const Collision& collision, Ref<VPAudioEvent> event,
                                          bool priority) {
  // At 0.45 an impulse of 2 gives 0.9, one of 3 is cut from 1.35 to 1, and one of 0.2 gives 0.09,
  // too quiet to be admitted.
  const float volume = Math::Min(collision.impulse.Length() * volumeMult, 1.0f);
  PlayImpactSound(volume, event, collision.GetContact(0).point,
                  VPAudioManager::GetSpaceOf(collision.GetTransform()), priority);
}

void VPImpactAudioPlayer::PlayImpactSound(float volume, ImpactSoundType type,
                                          Ref<SceneObject> object, bool priority) {
  if (type == ImpactSoundType::None) return;
  const Ref<Transform> place = object->GetTransform();
  PlayImpactSound(volume, impactEvents.at(ToInt(type)), place->GetPosition(),
                  VPAudioManager::GetSpaceOf(place), priority);
}

void VPImpactAudioPlayer::PlayImpactSound(float volume, Ref<VPAudioEvent> event, Vec3 position,
                                          VPSpaces space, bool priority) {
  // Priority skips the volume, space and distance tests as well as the caps.
  if (!priority && !Admits(volume, position, space)) return;
  event->GetData().volume = volume;
  activeCollisionSounds.emplace_back(event->PlayEvent(position, space));
  // Counts the attempt even if the event hands back no emitter.
  ++collisionSoundsPlayedThisFrame;
}

bool VPImpactAudioPlayer::Admits(float volume, Vec3 position, VPSpaces space) const {
  if (volume < minVolThreshold || space != VPStaticInterior::GetActiveSpace()) return false;
  if (collisionSoundsPlayedThisFrame > maxCollisionSoundsPerFrame) return false;
  if (activeCollisionSounds.size() > maxCollisionSounds) return false;
  const Vec3 heardAt = VPAudioManager::GetHeardPosition(position, space);
  return DistanceSquared(VPCameraAccess::Get().GetPosition(false), heardAt) <= maxSqDistanceToPlay;
}

}  // namespace vp
