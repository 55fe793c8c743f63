#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class AudioClip;
class AudioSource;

/// Plays single lines on one dialogue source, letting a new line interrupt the current one where
/// the line allows it. For editor-set events.
class RazozeDialogueManager final : public Component {
 public:
  Ref<VPDialogueSource> dialogueSource;
  DialogueInstancePtr dialogueInstance;  ///< The line it played last.
  bool isTalking = false;
  // The line that last interrupted.
  Ref<AudioClip> curClip;
  float length = 0.0f;  ///< seconds
  float loudnessTarget = 0.0f;
  float loudness = 0.0f;  ///< Copies `loudnessTarget` every frame.
  int sampleDataLength = 1024;
  std::vector<float> clipSampleData;
  float step = 0.1f;
  // Kept for designers; not read.
  Ref<Component> volumeReader;
  Ref<AudioSource> audio;
  Ref<AudioSource> source;
  float timer = 0.0f;
  float clipTimer = 0.0f;

  /// Dropped while a line plays that may not be interrupted now.
  void Play(Ref<VPDialogueData> line);
  DialogueInstancePtr PlayDialogue(Ref<VPDialogueData> line);

 private:
  VP_DESCRIBED(RazozeDialogueManager);

  void WhenStarted() override;
  void EveryFrame() override;
};

}  // namespace vp
