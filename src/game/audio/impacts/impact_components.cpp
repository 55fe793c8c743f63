/*
 * Passes collisions and punches on to the audio events that sound them. The collision relay is
 * listened to only while its component is enabled, and the shared impact player decides what is
 * heard.
 */
#include "game/audio/impacts/impact_components.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/object_trigger.h"

namespace vp {

VP_DESCRIBE(SimpleImpactSoundPlayer, Component) { VP_FIELDS(reporter, doubleVolume, impactType); }

void SimpleImpactSoundPlayer::WhenEnabled() {
  reporter->OnAnyCollision.Add(*this, [this](auto&, const Collision& collision, auto&) {
    // Looked up at each collision, so a scene without a player stays silent and a replaced one is
    // picked up.
    const Ref<VPImpactAudioPlayer> player = VPImpactAudioPlayer::Find();
    if (player) player->PlayImpactSound(collision, impactType, doubleVolume);
  });
}

void SimpleImpactSoundPlayer::WhenDisabled() {
  if (reporter) reporter->OnAnyCollision.RemoveAll(*this);
}

VP_DESCRIBE(OverridePunchSound, Component) {
  VP_FIELDS(punchSFX);
  VP_OPERATIONS(PlayPunchSFX);
}

void OverridePunchSound::WhenWoken() { cols = FindComponents<Collider>(); }

void OverridePunchSound::PlayPunchSFX() {
  // A punch on an inactive object makes no sound.
  if (GetSceneObject()->IsActiveInHierarchy()) punchSFX->PlayEvent(GetTransform());
}

VP_DESCRIBE(ImpactSoundEmitter, Component) {}

VP_DESCRIBE(ImpactSoundPool, Component) {}

}  // namespace vp
