#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"
#include "game/npc/npc_identity.h"

namespace vp {

/// What fires actions: a playing line, a conversation beat or a timeline clip.
class IDialogueActionOwner {
 public:
  virtual ~IDialogueActionOwner() = default;
  virtual std::string ToString() const = 0;
};

/// A timed record in a line, a beat or a timeline. It sets a character's emotion, or names a custom
/// action and carries up to two arguments of each kind for it.
struct VPDialogueAction {
  VP_DESCRIBED(VPDialogueAction);

  enum class OutputType { Emotion, CustomString, COUNT };
  enum class Target { Speaker, NpcById };
  enum class ParmType { Bool, Int, Float, Vector3, Color, ObjectRef, String, Enum, COUNT };

  /// No text hashes to this.
  static constexpr int32_t kNoHash = -1;

  /// Ignores letter case. Hashes are never stored, so the function may change.
  static int32_t ActionStringToHash(std::string_view text);
  /// "int2" for `Int` and 1. Throws for what is no kind of argument.
  static std::string ParmTypeToFieldName(ParmType parmType, int offset);

  /// Builds the hashes of a custom action, once unless forced.
  void CheckInitialize(bool forceReInit);
  void CheckInitialize(const std::shared_ptr<IDialogueActionOwner>& owner);

  bool IsEmotionFleeting() const { return emotionDuration > 0.0f; }
  /// `runtimeOwner`, if that is a playing line.
  DialogueInstancePtr GetRuntimeDgInstanceOwner() const;
  std::string ToString() const;

  OutputType outputType = OutputType::Emotion;
  Target targetType = Target::Speaker;
  NpcIdentity npcByIdTarget = NpcIdentity::Unassigned;
  /// Seconds from the start of the line, or of the beat for a standalone action.
  float timestamp = 0.0f;

  NpcEmotion emotion = NpcEmotion::Default;
  /// In seconds; 0 for an emotion that stays.
  float emotionDuration = 0.0f;

  /// The name of a `VPCustomDialogueActionHandle`, in any letter case.
  std::string functionName;
  std::string string1;
  std::string string2;
  bool bool1 = false;
  bool bool2 = false;
  int int1 = 0;
  int int2 = 0;
  float float1 = 0.0f;
  float float2 = 0.0f;
  Vec3 vector1;
  Vec3 vector2;
  Color color1;
  Color color2;
  Ref<Object> objectRef1;
  Ref<Object> objectRef2;
  int enum1 = 0;
  int enum2 = 0;

  int32_t functionNameHash = kNoHash;
  int32_t string1Hash = kNoHash;
  int32_t string2Hash = kNoHash;
  bool hasBuiltHashes = false;
  /// Empty when the action was triggered by hand.
  std::weak_ptr<IDialogueActionOwner> runtimeOwner;
};
VP_ENUM(VPDialogueAction::OutputType, Emotion, CustomString, COUNT);
VP_ENUM(VPDialogueAction::Target, Speaker, NpcById);
VP_ENUM(VPDialogueAction::ParmType, Bool, Int, Float, Vector3, Color, ObjectRef, String, Enum,
        COUNT);

/// What a dialogue source asks when a line reaches an action.
class IDialogueActionListener {
 public:
  virtual ~IDialogueActionListener() = default;
  /// True ends the search for a consumer. `playbackInstance` may be null.
  virtual bool TryConsumeDialogueAction(const DialogueInstancePtr& playbackInstance,
                                        const VPDialogueAction& action) = 0;
};

}  // namespace vp
