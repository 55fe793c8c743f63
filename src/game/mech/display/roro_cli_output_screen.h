#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"
#include "game/npc/npc_identity.h"

namespace vp {

class IGrabber;
class Text;
class VPObject;

/// The onboard AI's log: a screen of lines about all that it notices, scrolling over a prompt.
class RoroCliOutputScreen final : public Component {
 public:
  /// A message that the screen wraps takes several lines, the later ones indented.
  void LogOutputMessage(std::string_view message);
  void LogOutputMessage(std::initializer_list<std::string_view> messages);

  // What it says about scrunches, roommates, larvae and story sequences.
  void OnScrunchBegin(Vec3 endPosition);
  /// Unless that is what it last said about this roommate.
  void OnRoommateEmotion(NpcIdentity roommate, NpcEmotion emotion);
  void OnLarvaeInvades(int fitness, int numInvaders);
  void OnInvaderKilled();
  void OnStartLockDown();
  void OnEndLockDown();
  void OnSequenceStarted();
  void OnSequenceFinished();
  void OnInteriorSequenceStarted();
  void OnInteriorSequenceEnded();
  void OnInteriorSequenceCanBeStarted();
  void OnInteriorSequenceCanNoLongerBeStarted();

 private:
  VP_DESCRIBED(RoroCliOutputScreen);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;

  void Subscribe();
  void Boot();
  void ScheduleMusing();
  void Philosophize(std::span<const std::string> subjects);
  std::string& TakeNextLine();

  void OnDamageTaken(float healthLoss, float shieldLoss);
  void OnBeginHealthRecharge();
  void OnHealthFullyRecharged();
  void OnJump(float intensity);
  void OnLanded();
  void OnAnyNpcSpeak(DialogueInstancePtr line);
  void OnBoostChanged(bool isBoosting);

  void OnDataHandGrab(IGrabber& hand, Ref<VPObject> object);
  void OnDataHandRelease(IGrabber& hand, Ref<VPObject> object);

  Ref<Text> textMesh;
  int maxNumLines = 15;

  int nextWriteIdx = 0;  // also the oldest line
  std::vector<std::string> outputBuffer;
  std::string sBuilder;
  std::string musing;  // the last of `Philosophize`, in room kept from the start
  bool hasNewBufferContent = false;
  float nextPhilosophizeTs = 0.0f;  // pause-friendly seconds
  std::unordered_map<NpcIdentity, NpcEmotion> lastEmotionPerNpc;
};

}  // namespace vp
