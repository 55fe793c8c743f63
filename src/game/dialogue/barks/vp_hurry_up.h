#pragma once

#include <unordered_map>

#include "game/dialogue/vp_dialogue_data.h"

namespace vp {

/// Reminder lines for a player who takes too long.
class VPHurryUpDialogueUnit final : public Asset, public IDialogDataContainer {
 public:
  struct HurryUpDialogue {
    VP_DESCRIBED(HurryUpDialogue);

    /// Seconds of waiting, counted from the start and not from the line before.
    float time = 0.0f;
    Ref<VPDialogueData> _dialogueClip;
  };

  HurryUpInstancePtr MakeInstance();
  std::vector<std::string> GetDialogKeys() const override;

  std::vector<HurryUpDialogue> _hurryUps;

 private:
  VP_DESCRIBED(VPHurryUpDialogueUnit);
};

/// The timer of one unit, and which of its lines have been said. Each is an unforced interrupt, and
/// is lost if refused. A source that is given speaks in place of the line's own character.
class VPHurryUpInstance : public std::enable_shared_from_this<VPHurryUpInstance> {
 public:
  explicit VPHurryUpInstance(Ref<VPHurryUpDialogueUnit> data);

  /// Fires at most one line. The timer stands still while the latest is being spoken.
  void Tick(float deltaTime, Ref<VPDialogueSource> dialogueSource = nullptr);
  /// Skips the wait for the next line. False when none is left or it was refused.
  bool PlayNext(Ref<VPDialogueSource> dialogueSource = nullptr);
  /// All have fired, and the last is over.
  bool IsFinished() const;
  void Reset();

  void AttachToDialogueSource(Ref<VPDialogueSource> source);
  void DetachFromDialogueSource(Ref<VPDialogueSource> source);
  std::string ToString() const;

  Ref<VPHurryUpDialogueUnit> data;
  float timer = 0.0f;
  bool hasFiredOnce = false;
  InterruptDataPtr activeInterrupt;

 private:
  bool FireClip(size_t index, Ref<VPDialogueSource> dialogueSource);

  std::vector<bool> firedFlags;
};

/// One instance for each unit, made when it is first named.
class VPHurryUpInstanceGroup {
 public:
  using Unit = Ref<VPHurryUpDialogueUnit>;

  /// Replaces the unit's instance with a fresh one.
  HurryUpInstancePtr PreloadInstance(Unit unit);
  void Tick(Unit unit, float deltaTime, Ref<VPDialogueSource> dialogueSource = nullptr);
  bool PlayNext(Unit unit, Ref<VPDialogueSource> dialogueSource = nullptr);
  void AttachToDialogueSource(Unit unit, Ref<VPDialogueSource> source);
  void DetachFromDialogueSource(Unit unit, Ref<VPDialogueSource> source);

  const std::unordered_map<Unit, HurryUpInstancePtr>& GetDatasToInstances() const {
    return _datasToInstances;
  }
  /// In the order in which they were added.
  const std::vector<Unit>& GetDatas() const { return _datas; }

 private:
  HurryUpInstancePtr InstanceOf(Unit unit);

  std::unordered_map<Unit, HurryUpInstancePtr> _datasToInstances;
  std::vector<Unit> _datas;
};

}  // namespace vp
