#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"

namespace vp {

class Animator;
class AudioSourceLoudness;
class Material;
class Renderer;

/// A simple character of the plaza: a voice, an animator, and where it looks and goes, without the
/// full body of the plaza's crowd.
class PlazaNPC : public Component {
 public:
  Ref<Animator> animator;
  Ref<VPDialogueSource> dialogueSource;
  DialogueInstancePtr instance;  // not read
  Ref<Transform> lookTarget;
  Ref<Transform> moveTarget;

  /// Says the line at once; the routine ends with it.
  Routine PlayDialogue(Ref<VPDialogueData> line);
  void SetMoveTarget(Ref<Transform> t) { moveTarget = t; }
  void SetLookTarget(Ref<Transform> t) { lookTarget = t; }
  /// A plain character shows no emotion.
  virtual void SetEmotion(NpcEmotion /*emotion*/) {}

 private:
  VP_DESCRIBED(PlazaNPC);
};

/// The Dozezuvid's salesman: his head turns to what he looks at, his body to where it stands, and
/// his mouth swells and glows with his voice.
class Vuzedizu final : public PlazaNPC {
 public:
  Ref<Transform> head;
  Ref<AudioSourceLoudness> loudness;
  Ref<Renderer> mouth;
  /// The glow at full voice; louder lines glow brighter still.
  Color mouthFullyLitEmissive;

  /// Head and body at once.
  void LookAt(Ref<Transform> target);
  /// Head and body over `time` seconds.
  void LookAt(Ref<Transform> target, float time);
  /// Glides to where `pos` is as it goes, over `time` seconds. `lookAtTarget` is not read.
  RoutineHandle MoveToPositionAndWait(Ref<Transform> pos, Ref<Transform> lookAtTarget, float time);

 private:
  VP_DESCRIBED(Vuzedizu);

  void WhenStarted() override;
  void EveryFrame() override;

  Routine C_TimedLook(Ref<Transform> turned, Vec3 target, float time);
  Routine C_Move(Ref<Transform> pos, float time);
  static Vec3 AtHeight(Vec3 point, float height) { return {point.x, height, point.z}; }

  Vec3 mouthStartScale{1.0f, 1.0f, 1.0f};
  /// His own copy of the mouth's material, which carries the glow.
  Ref<Material> highlightBlock;
  bool isTimedLooking = false;
};

}  // namespace vp
