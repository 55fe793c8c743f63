/*
 * Decides which groups of diagrams belong to a milestone, and passes loading, saving and lookups
 * on to the diagrams of a group. The board asks IsCollectionActive before it shows and loads one.
 * Some of the tests look at the milestone alone, but two also depend on whether the player has
 * been admitted to the arena, which is read from the save data of the destroyed plaza.
 */
#include "game/story/questboard/questboard_collections.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {
namespace {

using enum VPMilestone;

bool IsInRange(VPMilestone milestone, VPMilestone first, VPMilestone last) {
  const Ref<MilestoneManager> milestones = MilestoneManager::Instance;
  // Without a manager no range matches, so the collections that test a range stay hidden.
  return milestones && milestones->IsMilestoneInRange(milestone, first, last);
}

/// Neither yes nor no while the destroyed plaza is not loaded.
std::optional<bool> IsAdmitted() {
  const auto plaza = VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>();
  if (!plaza) return std::nullopt;
  const auto data = plaza->GetData();
  // Once the plaza is loaded, missing data counts as not admitted rather than as unknown.
  return data && data->ArenaAdmittanceSaveData &&
         data->ArenaAdmittanceSaveData->savedProgress ==
             RLDArenaAdmittanceSaveData::SaveableProgressState::AdmittedToTucson;
}

}  // namespace

VP_DESCRIBE(BaseQuestboardCollection, Component) { VP_FIELDS(_root, _diagrams); }

void BaseQuestboardCollection::SetActive(bool isActive) { _root->SetActive(isActive); }

Ref<QuestboardDiagram> BaseQuestboardCollection::FindDiagram(const ClassInfo& type) const {
  for (const Ref<QuestboardDiagram> diagram : _diagrams) {
    if (diagram && diagram->GetClass().IsA(type)) return diagram;
  }
  return nullptr;
}

void BaseQuestboardCollection::Load() {
  for (const Ref<QuestboardDiagram> diagram : _diagrams) {
    if (!diagram) continue;
    // Has to come first: Load only draws the saved steps over what is already there.
    diagram->Initialize();
    diagram->Load();
  }
}

void BaseQuestboardCollection::Save() {
  for (const Ref<QuestboardDiagram> diagram : _diagrams) {
    if (diagram) diagram->Save();
  }
}

VP_DESCRIBE(EarlyGameQuestboardCollection, BaseQuestboardCollection) {}

bool EarlyGameQuestboardCollection::IsCollectionActive(VPMilestone milestone) const {
  return IsInRange(milestone, START, _080_AutoWalkRezovudov);
}

VP_DESCRIBE(TopiaryQuestboardCollection, BaseQuestboardCollection) {}

bool TopiaryQuestboardCollection::IsCollectionActive(VPMilestone milestone) const {
  return IsInRange(milestone, _090_PlazaDestroyed_BeforeTopiary, _130_AutoWalkBush);
}

VP_DESCRIBE(LarvaeArenaQuestboardCollection, BaseQuestboardCollection) {}

bool LarvaeArenaQuestboardCollection::IsCollectionActive(VPMilestone milestone) const {
  // An empty optional equals neither false nor true, so while the plaza is not loaded, neither
  // this collection nor RldBaseQuestboardCollection shows at _150.
  return milestone == _150_PlazaDestroyed_RedLightDistrict && IsAdmitted() == false;
}

VP_DESCRIBE(RldBaseQuestboardCollection, BaseQuestboardCollection) {}

bool RldBaseQuestboardCollection::IsCollectionActive(VPMilestone milestone) const {
  // Answered before IsAdmitted is asked, so the hotel does not need the plaza to be loaded.
  if (milestone == _155_MergeHotel) return true;
  return (milestone == _150_PlazaDestroyed_RedLightDistrict ||
          milestone == _153_DestroyedTopiary) &&
         IsAdmitted() == true;
}

VP_DESCRIBE(PostRldQuestboardCollection, BaseQuestboardCollection) {}

bool PostRldQuestboardCollection::IsCollectionActive(VPMilestone milestone) const {
  return IsInRange(milestone, _160_PhoenixCave_FirstVisit, END);
}

}  // namespace vp
