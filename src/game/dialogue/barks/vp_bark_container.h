#pragma once

#include <unordered_map>

#include "engine/base/block_pool.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

/// One-line reactions, said one at a time. Each line names its own speaker.
class VPBarkContainer final : public Asset, public IDialogDataContainer {
 public:
  enum class FireMode { Ordered, Random };

  BarkInstancePtr MakeInstance();
  std::vector<std::string> GetDialogKeys() const override;

  FireMode fireMode = FireMode::Ordered;
  bool shouldLoop = false;
  std::vector<Ref<VPDialogueData>> dialogue;
  /// Keeps the progress in the save, under the asset's name.
  bool useSaveLoad = false;
  /// Where the later cycles of an ordered loop start.
  int orderedLoopSkipCount = 0;
  /// A soft reset of the level puts it back to its start.
  bool ResetWithPlayerDeath = false;
  bool ResetIgnoresCheckpoints = false;

 private:
  VP_DESCRIBED(VPBarkContainer);
};
VP_ENUM(VPBarkContainer::FireMode, Ordered, Random);

/// How far a container has got. It is always held by a `shared_ptr`.
class VPBarkContainerInstance final : public IResettable,
                                      public std::enable_shared_from_this<VPBarkContainerInstance> {
 public:
  /// For content, which sets `data`. Such an instance is never restored from the save.
  VPBarkContainerInstance() = default;
  explicit VPBarkContainerInstance(Ref<VPBarkContainer> data);
  VPBarkContainerInstance(const VPBarkContainerInstance&) = delete;
  ~VPBarkContainerInstance();

  /// Null when it is finished, still speaking or refused; the same line is then tried next time.
  InterruptDataPtr TryInterrupt(bool force = false, bool skipIfBusy = false,
                                bool killAfterInterrupt = false);
  DialogueInstancePtr PlayAndClearQueue(bool skipIfBusy = false);
  /// Only a bark that `TryInterrupt` started.
  void Stop();
  bool IsPlaying() const;

  /// Outside the container's lines when none is left.
  int TryGetNextClipIndex();
  void CommitPlayedClipIndex(int playedIndex);
  void RestoreOrderedIndexFromSave(int savedIdx) { orderedIndex = savedIdx; }
  /// Line i has bit i mod 64.
  void RestoreRandomFlagsFromSave(uint64_t savedFlags);

  bool NeedsReset() const { return needsReset; }
  bool ResetIgnoresCheckpoints() const override { return data->ResetIgnoresCheckpoints; }
  /// Does not rewrite the save.
  void DoReset() override;

  Ref<VPBarkContainer> data;
  int orderedIndex = 0;
  /// The lines of this cycle that have been played.
  PooledVector<bool> randomPlayedFlags;
  bool isFinished = false;
  InterruptDataPtr activeInterruptData;
  DialogueInstancePtr activeDgInstance;

 private:
  VP_DESCRIBED(VPBarkContainerInstance);

  struct Choice {
    int index;
    Ref<VPDialogueData> line;
    Ref<VPDialogueSource> source;
  };

  std::optional<Choice> ChooseLine(bool skipIfBusy);
  int DrawUnplayedIndex();
  void CommitRandom(int playedIndex);
  void CommitOrdered();
  void JoinResetList();

  /// Stands for this record in the scene's reset list, which holds objects.
  Ref<IResettable> resetEntry;
  bool needsReset = false;
};

/// One instance for each container, made when it is first named. Its instances and their entries
/// come from the block pool.
class VPBarkContainerInstanceGroup final : public IResettable {
 public:
  using InstanceMap = std::unordered_map<
      Ref<VPBarkContainer>, BarkInstancePtr, std::hash<Ref<VPBarkContainer>>,
      std::equal_to<Ref<VPBarkContainer>>,
      BlockPoolAllocator<std::pair<const Ref<VPBarkContainer>, BarkInstancePtr>>>;

  /// Room for as many containers as its owner names, so that naming each the first time grows no
  /// list. Makes no instance.
  void Reserve(size_t containerCount);
  /// Replaces the container's instance with a fresh one.
  BarkInstancePtr PreloadBarkInstance(Ref<VPBarkContainer> container);
  InterruptDataPtr TryInterrupt(Ref<VPBarkContainer> container, bool force = false,
                                bool skipIfBusy = false, bool killAfterInterrupt = false);
  DialogueInstancePtr PlayImmediately(Ref<VPBarkContainer> container, bool skipIfBusy = false);
  bool IsAnyPlaying() const;
  void StopAll();

  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

  InstanceMap datasToInstances;
  /// In order of first use.
  std::vector<Ref<VPBarkContainer>> datas;

 private:
  BarkInstancePtr InstanceOf(Ref<VPBarkContainer> container);
};

namespace VPBarkExtensions {

/// Barks every so many scaled seconds of silence until `hurryUpsComplete` answers true, which also
/// stops a bark under way. The range is the least and the greatest interval.
Routine C_HurryUpSegment(Ref<VPBarkContainer> barks, Vec2 durationBetweenRange,
                         std::function<bool()> hurryUpsComplete, float initialHurryUpDelay = 0.0f);
Routine C_HurryUpSegment(Ref<VPBarkContainer> barks, float durationBetween,
                         std::function<bool()> hurryUpsComplete, float initialHurryUpDelay = 0.0f);

}  // namespace VPBarkExtensions
}  // namespace vp
