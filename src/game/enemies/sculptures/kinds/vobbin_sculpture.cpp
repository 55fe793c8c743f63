/*
 * Runs the Vobbin sculpture from sleep through waking to death, along with its face, its hands and
 * the trigger that makes it throw. It starts asleep, with a kinematic body, objects hung on
 * springs and gathering switched off. Aggro on its handle calls WakeUpVobbin, which frees the body
 * and the objects and brings gathering back after a delay. From then on the attach events refresh
 * attachedAgent, which sets the mood and gives the hands what to pick up. The mood matters for
 * damage, since the face enables its vulnerable point only while Sad.
 */
#include "game/enemies/sculptures/kinds/vobbin_sculpture.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/damage_feedback.h"
#include "game/enemies/sculptures/parts/sculpture_attachments.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/visuals/curved_lines.h"

namespace vp {

VP_DESCRIBE(VobbinDamageHandVulnerable, VulnerablePointSculpture) {
  VP_FIELDS(pivot, drawSpring, lineRender, armVPO, visualVulnerable, vulnerableSpotWasDropped);
}

VP_DESCRIBE(HeadEmotions, Component) {
  VP_FIELDS(faceEmotions, vulneraPoint, speed, mood, happySound, sadSound, angrySound);
}

VP_DESCRIBE(VobbinAgentSculpture, SculptureBase) {
  VP_FIELDS(myBrain, hands, attachObject, topArms, pivotArms, extendPos, ogPos, headEmotions,
            vobbinThrow, expandSpeed, headCollider, spinning, objectParents, sphereRoll,
            vobbinVulnerable);
  VP_OPERATIONS(WakeUpVobbin, PickObjectsNow);
  VP_READOUT("attached", self.GetAttachedCount());
}

VP_DESCRIBE(VobbinThrowTrigger, Component) {
  VP_FIELDS(vobbinBrain, throwChance, throwSound, secondsToCheckAgain);
}

VP_DESCRIBE(SculptureEnemyHandleForVobbin, SculptureEnemyHandle) { VP_FIELDS(vobbinAgent); }

// ----------------------------------------------------------------------------------------------
// Hands and face

void VobbinDamageHandVulnerable::ThisPartIsDead() {
  // Content may give shorter lists than one entry each: what is missing is skipped.
  if (!pivot.empty()) {
    // Each call uses up the front entry of all four lists, so they must be in the same order. A
    // null entry is erased too, which keeps the lists in step.
    if (pivot.front()) pivot.front()->SetActive(false);
    pivot.erase(pivot.begin());
  }
  const Ref<VPObject> arm = armVPO.empty() ? nullptr : armVPO.front();
  if (arm) arm->GetTransform()->SetParent(droppedObject);
  if (!drawSpring.empty()) {
    if (drawSpring.front()) drawSpring.front()->SetEnabled(false);
    drawSpring.erase(drawSpring.begin());
  }
  if (!lineRender.empty()) {
    if (lineRender.front()) lineRender.front()->SetEnabled(false);
    lineRender.erase(lineRender.begin());
  }
  if (arm) {
    arm->isConsumable = true;
    arm->isGlitchable = true;
  }
  if (!armVPO.empty()) armVPO.erase(armVPO.begin());
  _isAwake = false;
  // Raised last, when the lists and _isAwake are already up to date. The agent uses the scene
  // object to find which hand to forget.
  vulnerableSpotWasDropped.Raise(GetSceneObject());
}

// The sound plays on each call with Sad or Angry, even if the mood is unchanged. Writing
// faceEmotions directly, as VobbinAsleep does, changes the face without a sound.
void HeadEmotions::EmotionChange(FaceEmotions headEmotions) {
  switch (headEmotions) {
    case FaceEmotions::Happy:
      faceEmotions = FaceEmotions::Happy;
      break;
    case FaceEmotions::Sad:
      if (sadSound) sadSound->PlayEvent(GetTransform());
      faceEmotions = FaceEmotions::Sad;
      break;
    case FaceEmotions::Angry:
      if (angrySound) angrySound->PlayOnSelf();
      faceEmotions = FaceEmotions::Angry;
      break;
  }
}

void HeadEmotions::EveryFrame() {
  int pose = -1;
  switch (faceEmotions) {
    case FaceEmotions::Happy:
      pose = 0;
      break;
    case FaceEmotions::Angry:
      pose = 1;
      break;
    case FaceEmotions::Sad:
      pose = 2;
      break;
  }
  // The poses in mood must be listed as happy, angry, sad. A missing pose ends the update before
  // the vulnerable point is touched.
  if (pose < 0 || pose >= static_cast<int>(mood.size()) || !mood[pose]) return;
  // The share of the remaining turn made this frame, so the head slows down as it nears the pose.
  // At speed 5 and a 0.02 s frame it is 0.1; the cap at 1 keeps a long frame from overshooting.
  const float t = std::min(Time::Delta() * speed, 1.0f);
  GetTransform()->SetLocalRotation(
      Lerp(GetTransform()->GetLocalRotation(), mood[pose]->GetLocalRotation(), t));
  if (vulneraPoint) vulneraPoint->SetEnabled(faceEmotions == FaceEmotions::Sad);
}

// ----------------------------------------------------------------------------------------------
// The Vobbin

void VobbinAgentSculpture::WhenStarted() {
  SculptureBase::WhenStarted();
  VobbinAsleep();
}

void VobbinAgentSculpture::WhenEnabled() {
  SculptureBase::WhenEnabled();
  if (attachObject) {
    attachObject->vPObjectWasAttachedEvent.AddUnique(*this,
                                                     &VobbinAgentSculpture::CheckAttachedVPObj);
    attachObject->vPObjectFellOffEvent.AddUnique(*this, &VobbinAgentSculpture::CheckDetachVPObj);
  }
  for (Ref<SculptureHandGrabVPObjects> hand : hands) {
    if (!hand) continue;
    hand->vPObjectWasGrabbedEvent.AddUnique(*this, &VobbinAgentSculpture::OnVPOGrabbed);
    hand->vPObjectWasDroppedEvent.AddUnique(*this, &VobbinAgentSculpture::OnVPODropped);
  }
  for (Ref<VobbinDamageHandVulnerable> vulnerable : vobbinVulnerable) {
    if (vulnerable) {
      vulnerable->vulnerableSpotWasDropped.AddUnique(
          *this, &VobbinAgentSculpture::VulnerableHandWasDropped);
    }
  }
}

void VobbinAgentSculpture::WhenDisabled() {
  if (attachObject) {
    attachObject->vPObjectWasAttachedEvent.Remove(*this, &VobbinAgentSculpture::CheckAttachedVPObj);
    attachObject->vPObjectFellOffEvent.Remove(*this, &VobbinAgentSculpture::CheckDetachVPObj);
  }
  for (Ref<SculptureHandGrabVPObjects> hand : hands) {
    if (!hand) continue;
    hand->vPObjectWasGrabbedEvent.Remove(*this, &VobbinAgentSculpture::OnVPOGrabbed);
    hand->vPObjectWasDroppedEvent.Remove(*this, &VobbinAgentSculpture::OnVPODropped);
  }
  for (Ref<VobbinDamageHandVulnerable> vulnerable : vobbinVulnerable) {
    if (vulnerable) {
      vulnerable->vulnerableSpotWasDropped.Remove(*this,
                                                  &VobbinAgentSculpture::VulnerableHandWasDropped);
    }
  }
  SculptureBase::WhenDisabled();
}

void VobbinAgentSculpture::VobbinAsleep() {
  if (headEmotions) headEmotions->faceEmotions = HeadEmotions::FaceEmotions::Sad;
  if (headCollider) headCollider->SetEnabled(false);
  // The body must be found first, because the springs below connect to it. While kinematic, it is
  // not moved by their pull.
  rbMovingPart = rollingPart ? rollingPart->FindComponent<RigidBody>() : nullptr;
  if (rbMovingPart) rbMovingPart->SetKinematic(true);
  startingObjects =
      objectParents ? objectParents->FindAllInChildren<VPObject>() : std::vector<Ref<VPObject>>();
  for (Ref<VPObject> hung : startingObjects) {
    hung->isConsumable = false;
    // Without a break force: a hung object cannot fall off while the Vobbin sleeps.
    const Ref<SpringJoint> spring = hung->GetSceneObject()->AddComponent<SpringJoint>();
    spring->SetConnectedBody(rbMovingPart);
    spring->spring = kHangSpring;
    spring->damper = kHangDamper;
  }
  if (attachObject) attachObject->SetEnabled(false);
}

void VobbinAgentSculpture::WakeUpVobbin() {
  if (rbMovingPart) rbMovingPart->SetKinematic(false);
  // Without this the objects would stay tied to the body by the sleep springs, which have no break
  // force. An object may have been destroyed in the meantime, hence the null check.
  for (Ref<VPObject> hung : startingObjects) {
    if (!hung) continue;
    if (const Ref<SpringJoint> spring = hung->GetSceneObject()->FindComponent<SpringJoint>()) {
      Destroy(spring);
    }
  }
  if (headCollider) headCollider->SetEnabled(true);
  // Gathering starts only after the delay, which leaves the freed objects time to move away; the
  // brain below is enabled at once.
  GlobalCoroutineContainer::AddThread(PauseForAttachedObj(kGatherDelay), this);
  if (myBrain) myBrain->SetEnabled(true);
}

Routine VobbinAgentSculpture::PauseForAttachedObj(float sec) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  if (attachObject) attachObject->SetEnabled(true);
}

void VobbinAgentSculpture::SetMood(const std::vector<Ref<VPObject>>& attached) {
  if (!headEmotions) return;
  // An empty list makes the face Sad, the mood in which HeadEmotions enables its vulnerable point.
  // With at least one object in the list the face is Happy and the point is disabled.
  headEmotions->EmotionChange(attached.empty() ? HeadEmotions::FaceEmotions::Sad
                                               : HeadEmotions::FaceEmotions::Happy);
}

void VobbinAgentSculpture::CheckAttachedVPObj(std::vector<Ref<VPObject>>& attached) {
  attachedAgent = attached;
  SetMood(attachedAgent);
}

void VobbinAgentSculpture::CheckDetachVPObj(Ref<VPObject>, std::vector<Ref<VPObject>>& attached) {
  // The list still holds the object that fell off.
  attachedAgent = attached;
  SetMood(attachedAgent);
}

void VobbinAgentSculpture::OnVPOGrabbed(Ref<VPObject>, bool wasThrown) {
  // The event reports throws as well as grabs: with two objects held, a throw leaves one.
  objHeld += wasThrown ? -1 : 1;
}

void VobbinAgentSculpture::PickObjectsNow() {
  for (size_t i = 0; i < attachedAgent.size(); ++i) {
    // Object i goes only to hand i. With five objects and two hands the first two are tried, and
    // if hand 0 is full, object 0 is left alone rather than passed to hand 1.
    if (i >= hands.size() || !hands[i] || hands[i]->_hasObject || !attachedAgent[i]) continue;
    hands[i]->StartPickUp(attachedAgent[i]);
  }
}

// Has to be called each frame until the arms arrive, as ExpandVobbinArms moves them by one frame's
// step. The motor flag and the hands' vulnerability are just set again.
void VobbinAgentSculpture::ArmsSpin(bool startSpin) {
  if (topArms) topArms->SetUseMotor(startSpin);
  ExpandVobbinArms(startSpin);
  HandsVulnerable(startSpin);
}

void VobbinAgentSculpture::ExpandVobbinArms(bool expand) {
  const float step = expandSpeed * Time::Delta();
  const std::vector<Ref<Transform>>& goals = expand ? extendPos : ogPos;
  for (size_t i = 0; i < pivotArms.size(); ++i) {
    if (!pivotArms[i] || i >= goals.size() || !goals[i]) continue;
    pivotArms[i]->SetPosition(
        MoveTowards(pivotArms[i]->GetPosition(), goals[i]->GetPosition(), step));
  }
}

void VobbinAgentSculpture::HandsVulnerable(bool isVul) {
  for (Ref<VobbinDamageHandVulnerable> vulnerable : vobbinVulnerable) {
    if (vulnerable) vulnerable->AreVulnerable(isVul);
  }
}

void VobbinAgentSculpture::VulnerableHandWasDropped(Ref<SceneObject> hand) {
  if (!hand) return;
  std::erase(pivotArms, hand->GetTransform());
  std::erase_if(vobbinVulnerable, [&](Ref<VobbinDamageHandVulnerable> vulnerable) {
    return vulnerable && vulnerable->GetSceneObject() == hand;
  });
}

void VobbinAgentSculpture::Dead() {
  SculptureBase::Dead();
  // What could still act is switched off: brain, throw trigger, gathering, rolling and the
  // vulnerable points. The eye's mesh collider is the exception and comes on.
  if (myBrain) myBrain->SetEnabled(false);
  if (vobbinThrow) vobbinThrow->GetSceneObject()->SetActive(false);
  if (bodyPartTop) bodyPartTop->SetActive(false);
  if (attachObject) attachObject->SetEnabled(false);
  if (sphereRoll) sphereRoll->SetEnabled(false);
  for (Ref<VulnerablePointSculpture> point : vulnerableTargets) {
    if (point) point->GetSceneObject()->SetActive(false);
  }
  if (eyeLook) {
    if (const Ref<MeshCollider> eyeCollider = eyeLook->FindComponent<MeshCollider>()) {
      eyeCollider->SetEnabled(true);
    }
  }
}

// ----------------------------------------------------------------------------------------------
// The throw trigger and the handle

void VobbinThrowTrigger::WhenTriggerEntered(Collider& other) {
  // Searches upwards, because the collider that enters may be on a child of the hand's object.
  const Ref<SculptureHandGrabVPObjects> grab =
      other.GetSceneObject()->FindInParents<SculptureHandGrabVPObjects>();
  if (!grab || checkedOnce) return;
  checkedOnce = true;
  checkAgain = GlobalCoroutineContainer::AddThread(CanCheckAgain(), this);
  hand = grab;
  // An empty hand is not rolled for, but it has already started the wait, so a full hand that
  // enters before secondsToCheckAgain is over gets no roll.
  if (hand->_hasObject && Random::Value() < throwChance) hand->ThrowObject();
}

Routine VobbinThrowTrigger::CanCheckAgain() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(secondsToCheckAgain, this);
  checkedOnce = false;
}

void SculptureEnemyHandleForVobbin::Aggro() {
  SculptureEnemyHandle::Aggro();
  if (vobbinAgent) vobbinAgent->WakeUpVobbin();
}

void SculptureEnemyHandleForVobbin::DoReset() {
  SculptureEnemyHandle::DoReset();
  // Looked up after the base reset, so Aggro wakes the Vobbin that the handle holds then. Without
  // a sculpture it becomes null and Aggro skips the wake-up.
  vobbinAgent =
      sculpture ? sculpture->GetSceneObject()->FindComponent<VobbinAgentSculpture>() : nullptr;
}

}  // namespace vp
