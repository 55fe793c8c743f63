#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_identity.h"

namespace vp {

class NpcVoicePassthrough;
class SceneObject;
class VPAudioEvent;
class VPDialogueData;
class VPDialogueSource;
class VPObject;

/// The telephone on the front desk. It rings with a rattling receiver, a call begins when the
/// receiver is picked up while it rings, callers speak from its own speaker, and a dropped receiver
/// flies back to the cradle once the call is over.
class AnswerablePhone final : public Component {
 public:
  void SetRinging(bool isRinging);
  /// Tears the receiver from the cradle.
  void ForceDetach();
  /// Ends the call, and every hand lets go of the receiver, which then flies home.
  void ForceHangUp();
  /// Plays at once from the phone, keeping what was queued; the handle ends with the line.
  RoutineHandle PlayPhoneDialogue(Ref<VPDialogueData> line);
  /// Those characters' lines come from the phone, until cleared.
  void RegisterPhoneAsNpcs(const std::vector<NpcIdentity>& identities);
  void ClearPhoneAsNpcs(const std::vector<NpcIdentity>& identities);

  Ref<VPObject> PhoneReceiver() const { return _phoneReceiver; }
  bool IsPhoneRinging() const { return _isPhoneRinging; }
  bool IsInPhoneCall() const { return _isInPhoneCall; }
  bool IsOnReceiver() const { return _isOnReciever; }

  Ref<VPAudioEvent> _ringingEvent;
  Ref<VPAudioEvent> _pickUpEvent;
  Ref<VPAudioEvent> _setDownEvent;
  Ref<Transform> _phoneBase;
  Ref<VPObject> _phoneReceiver;
  Ref<Transform> _recieverRestingPlace;
  Ref<VPDialogueSource> _phoneCallAudioSource;
  Ref<NpcVoicePassthrough> _voicePassthrough;
  float _receiverReturnTime = 0.3f;
  float _receiverRingFreq = 35.0f;
  /// Degrees.
  float _receiverRingAmp = 15.0f;
  /// Shown while the phone rings, for a player who hears nothing: at a desk with the sound off, or
  /// at a few frames a second, where the receiver's rattle barely shows. Optional.
  Ref<SceneObject> _ringingTag;

 private:
  VP_DESCRIBED(AnswerablePhone);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void OnReceiverGrabbed();
  void OnReceiverDropped();
  void RootReceiver();
  Routine C_Ringing();
  Routine C_ReturnToReceiver();

  bool _isOnReciever = true;
  bool _isPhoneRinging = false;
  bool _isInPhoneCall = false;
  RoutineHandle _returnToReceiverRoutine;
  RoutineHandle _ringingRoutine;
};

}  // namespace vp
