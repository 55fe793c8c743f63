/*
 * Plays the haptics, sounds and sparks of cockpit controls and makes hands let go of them. The
 * functions keep no state, so a caller passes in the control, hand or transform on each call.
 */
#include "game/mech/cockpit/control_feedback.h"

#include <ranges>

#include "game/audio/vp_audio_event.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp::ControlFeedback {
namespace {

constexpr float kSparkSpeed = 0.75f;
constexpr float kPressSparks = 1.25f;
constexpr float kReleaseSparks = 0.5f;

}  // namespace

void Buzz(const VPObject& control, float strength) {
  if (control.grabbers.empty()) return;
  // With two hands on the control, only the first in the list feels it.
  VPInput::TriggerHaptic(strength, control.grabbers.front()->GetHandSide(),
                         HapticsPriority::ToolAdd);
}

void StampHand(const IGrabber& hand) {
  VPGlobals::GetPlayer()->dataLocomotion->UpdateDropTS(hand.GetHandSide());
}

void DropPlayerHands(VPObject& control) {
  // Walks a copy, so the loop stays valid even if `Drop` changes the control's own list.
  const std::vector<Ref<IGrabber>> hands = control.grabbingPlayerHands;
  for (const Ref<IGrabber> hand : std::views::reverse(hands)) hand->Drop(false);
}

void PlaySound(Ref<VPAudioEvent> sound, Ref<Transform> at) {
  if (sound) sound->PlayEvent(at);
}

void PlayButtonSparks(Ref<Object> owner, Ref<Transform> button, bool attached, VPSpaces space,
                      Color color, bool pressed) {
  const float amount = pressed ? kPressSparks : kReleaseSparks;
  // Attached sparks are given the transform itself. The others get only its position at this
  // moment and no rotation, so they do not move with the button.
  if (attached) {
    VPParticleManager::PlayParticle(owner, ParticleTypes::Sparks, button, space, kSparkSpeed,
                                    amount, color);
  } else {
    VPParticleManager::PlayParticle(owner, ParticleTypes::Sparks, button->GetPosition(),
                                    Quat::Identity(), space, kSparkSpeed, amount, color);
  }
}

}  // namespace vp::ControlFeedback
