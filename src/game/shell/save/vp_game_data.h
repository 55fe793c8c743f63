#pragma once

#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/game_data_manager.h"

namespace vp {

struct BatterySaveData;
struct DialogueSaveData;
struct GlobalSequenceSaveData;
struct InteriorQuestSaveData;
struct LarvaeArenaSaveData;

/// The active slot's records that belong to no one scene. They are never null, and are replaced
/// when the slot changes: read them from here each time.
class VPGameData {
 public:
  struct AbilitiesSaveData final : SaveDataObject<AbilitiesSaveData> {
    static constexpr char kTypeName[] = "VPGameData+AbilitiesSaveData";

    enum class Ability { VoiceBox, ScrunchBud, ElectroPulseGlove, PilotableHeadset };

    bool CanUseVoiceBox() const { return _canUseVoiceBox; }
    bool CanUseScrunchBud() const { return _canUseScrunchBud; }
    bool HasElectroPulseGlove() const { return _hasElectroPulseGlove; }
    bool HasPilotableHeadset() const { return _hasPilotableHeadset; }
    /// Throws for a value that is no ability.
    bool GetAbilityState(Ability ability) const;
    void SetAbility(Ability ability, bool canUse);
    /// Hand 0 is the left, any other the right.
    bool GetFingerBitten(int hand) const {
      return hand == 0 ? _isLeftFingerBitten : _isRightFingerBitten;
    }
    void SetFingerBitten(int hand, bool bitten) {
      (hand == 0 ? _isLeftFingerBitten : _isRightFingerBitten) = bitten;
    }

   private:
    VP_DESCRIBED(AbilitiesSaveData);

    bool _canUseVoiceBox = false;
    bool _canUseScrunchBud = false;
    bool _hasElectroPulseGlove = false;
    bool _hasPilotableHeadset = false;
    bool _isLeftFingerBitten = false;
    bool _isRightFingerBitten = false;
  };

  struct CollectedGooSaveData final : SaveDataObject<CollectedGooSaveData> {
    static constexpr char kTypeName[] = "VPGameData+CollectedGooSaveData";

    float TotalCollected = 0.0f;
    float TimeInSlowMotion = 0.0f;
    int ReverseCount = 0;
    int BoostCount = 0;
    int EnteredPossesionCount = 0;
    /// The file held a total that could not be read. Not saved.
    bool isTotalCollectedLost = false;

    void Repair(const std::vector<std::string>& damagedFields);

    VP_DESCRIBED(CollectedGooSaveData);
  };

  /// Chapters go by their titles.
  struct ChapterSaveData final : SaveDataObject<ChapterSaveData> {
    static constexpr char kTypeName[] = "VPGameData+ChapterSaveData";
    static constexpr char FIRST_CHAPTER[] = "Welcome To Vennport";

    std::vector<std::string> UnlockedChapters{"Vennport Offline", "Escape Test", "Plaza Test",
                                              "Tourguide Test"};
    std::string MostRecentChapter = FIRST_CHAPTER;

    bool IsChapterUnlocked(std::string_view key) const;
    void SetMostRecentChapter(std::string chapter) { MostRecentChapter = std::move(chapter); }
    /// Always makes it the most recent chapter. True when it was locked until now.
    bool SetChapterUnlocked(const std::string& key);

    VP_DESCRIBED(ChapterSaveData);
  };

  struct UnlockedToolsSaveData final : SaveDataObject<UnlockedToolsSaveData> {
    static constexpr char kTypeName[] = "VPGameData+UnlockedToolsSaveData";
    static constexpr std::array<std::string_view, 4> AllToolKeys{"ShopVac", "PlugGun",
                                                                 "ClawManipulator", "PuppetTool"};

    bool IsShopVacUnlocked = true;
    bool IsPlugGunUnlocked = true;
    bool IsClawManipulatorUnlocked = true;
    bool IsPuppetToolUnlocked = true;

    /// Of the tools that have no flag, all are unlocked but "DisarmedTool".
    bool IsToolUnlocked(std::string_view toolName) const;
    /// Despite the name, true unlocks.
    void SetToolLockedState(std::string_view toolName, bool value);

    VP_DESCRIBED(UnlockedToolsSaveData);
  };

  struct MilestoneSaveData final : SaveDataObject<MilestoneSaveData> {
    static constexpr char kTypeName[] = "VPGameData+MilestoneSaveData";

    VPMilestone LatestMilestone = VPMilestone::NONE;
    VPMilestone PreviousMilestone = VPMilestone::NONE;

    std::string ToString() const;

    VP_DESCRIBED(MilestoneSaveData);
  };

  struct SurveySelectionSaveData final : SaveDataObject<SurveySelectionSaveData> {
    static constexpr char kTypeName[] = "VPGameData+SurveySelectionSaveData";

    bool DoggoChoice = false;
    bool DrinkChoice = false;
    bool RainChoice = false;
    bool DoughnutsChoice = false;

    void Reset() { DoggoChoice = DrinkChoice = RainChoice = DoughnutsChoice = false; }

    VP_DESCRIBED(SurveySelectionSaveData);
  };

  static std::shared_ptr<AbilitiesSaveData> ABILITIES;
  static std::shared_ptr<CollectedGooSaveData> GOO;
  static std::shared_ptr<ChapterSaveData> CHAPTERS;
  static std::shared_ptr<UnlockedToolsSaveData> TOOLS;
  static std::shared_ptr<MilestoneSaveData> MILESTONES;
  static std::shared_ptr<GlobalSequenceSaveData> GLOBALSEQUENCE;
  static std::shared_ptr<DialogueSaveData> DIALOGUE;
  static std::shared_ptr<LarvaeArenaSaveData> LARVAEARENADATA;
  static std::shared_ptr<InteriorQuestSaveData> ZOZIVOFLASHBACKDATA;
  static std::shared_ptr<BatterySaveData> BATTERYSAVEDATA;
  static std::shared_ptr<SurveySelectionSaveData> SURVEY;

  /// Replaces the records above by those of the active slot.
  static void RestoreStaticCollections();
  template <class T>
  static std::shared_ptr<T> Restore() {
    return GameDataManager::RestoreData<T>();
  }
  /// The records that choosing a chapter keeps.
  static std::vector<std::shared_ptr<BaseSaveDataObject>> GetChapterAgnosticSaveData();

  /// The full save: these records, every loaded scene's, and the global save, written at once.
  static void SaveToFile();

  /// The method's chance to mark a record dirty before each full save. It is listed at most once.
  template <class Owner, class Method>
  static void SubscribeToOnBeforeSave(Owner& owner, Method method) {
    OnBeforeSave.AddUnique(owner, method);
  }
  template <class Owner, class Method>
  static void UnsubscribeToOnBeforeSave(Owner& owner, Method method) {
    OnBeforeSave.Remove(owner, method);
  }

 private:
  static Event<> OnBeforeSave;
};
VP_ENUM(VPGameData::AbilitiesSaveData::Ability, VoiceBox, ScrunchBud, ElectroPulseGlove,
        PilotableHeadset);

}  // namespace vp
