#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_sequence.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class Collider;
class HeadsetMergeTarget;
class LerpingColors;
class MaterialGroup;
class MechSzaduzo;
class ParticleSystem;
class Renderer;
class RestrictionController;
class TimelinePlayer;
class VPBarkContainer;
class VPConversationBeatData;
class ZodidaControllerCompound;

/// Back with the fanny pack: it flies from the mech's eyes to its place, the room goes dark,
/// Zodida talks and the merge target is armed. It ends when the player sits in the headset.
class ZodidaPreuploadSequence final : public RLDZodidaCompoundSequence {
 protected:
  void OnInitalized() override;
  Routine SequenceBody() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(ZodidaPreuploadSequence);

  Routine MovingFanny();
  void SetRestricted(bool restricted);

  Ref<VPConversationBeatData> backWithPack;
  Ref<VPBarkContainer> barkHeadset;
  BarkInstancePtr headsetBarkInstance;
  float timeBetweenBarks = 9.0f;  // seconds
  Ref<HeadsetMergeTarget> headsetMerge;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<RestrictionController> restrictions;
  Ref<Collider> tubeDeactive;
  Ref<Transform> fannyTransform;
  Ref<Transform> endTransform;
  float moveTowardsTime = 5.0f;  // seconds
  Ref<SceneObject> ogFanny;
  Ref<VPAudioEvent> holySound;
  Ref<VPAudioEvent> popSound;
  Ref<ZodidaControllerCompound> zodidaController;
  Ref<LerpingColors> roomColor;
};

/// After the upload: the compound glitches, Zodida speaks, and the tube to the security desk
/// opens after a while.
class PostUploadZodidaSequence final : public RLDZodidaCompoundSequence {
 public:
  PostUploadZodidaSequence();

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  /// The mech leaves the room: the glitching stops for good.
  void OutOfRoom();
  /// One more glitch routine.
  void StartGlitchWorld();

  bool IsInRoom() const { return isInRoom; }

  /// Seconds from the start of the body until the tube to the desk opens, and its shrink.
  static constexpr float k_unlockDelay = 15.0f;
  static constexpr float k_blockerShrink = 0.5f;

 protected:
  void OnInitalized() override;
  Routine SequenceBody() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(PostUploadZodidaSequence);

  Routine GlitchWorldEffect();
  Routine UnlockTube();
  Vec3 NextRainPosition() const;

  Ref<TimelinePlayer> director;
  Ref<LerpingColors> roomColor;
  Ref<VPConversationBeatData> postUpload;
  Ref<VPAudioEvent> explosiveSound;
  std::vector<Ref<ParticleSystem>> rainboExplosions;
  std::vector<Ref<Transform>> areasToRain;
  std::vector<Ref<Transform>> allGlitchPieces;
  std::vector<Ref<Renderer>> renderGroupEffect;
  Ref<VPAudioEvent> music;
  Ref<MechSzaduzo> szaduzoSecurityDesk;
  Ref<MechSzaduzo> szaduzoToCompound;
  Ref<SceneObject> visualBlocker;

  std::shared_ptr<MaterialGroup> materialGroup;
  bool isInRoom = false;
};

}  // namespace vp
