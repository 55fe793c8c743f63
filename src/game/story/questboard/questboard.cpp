/*
 * Routes quest flags to the diagrams of the loaded board and holds them while there is none. Load
 * picks the collections for the current milestone, lets them draw their saved state and then
 * delivers the waiting flags. A separate component shows one written step with its check mark.
 */
#include "game/story/questboard/questboard.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/text/text_helpers.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

VP_DESCRIBE(Questboard, Component) { VP_FIELDS(_collections); }

void Questboard::SetFlag(const QuestboardFlag& flag) {
  if (Instance) {
    flag.TryPushFlag(*Instance);
  } else {
    _flags.push_back(flag);
  }
}

Ref<QuestboardDiagram> Questboard::FindDiagram(const ClassInfo& type) const {
  for (const Ref<BaseQuestboardCollection> collection : _collections) {
    if (!collection) continue;
    if (const Ref<QuestboardDiagram> diagram = collection->FindDiagram(type)) return diagram;
  }
  return nullptr;
}

void Questboard::Refresh() {
  if (Instance) Instance->Load();
}

void Questboard::Load() {
  if (Instance && Instance != this) {
    Log::Info("Questboard Singleton <color='red'>Situation (!)</color>");
  }
  Instance = this;
  const VPMilestone milestone = MilestoneManager::CurrentMilestone();
  // Each collection is hidden first, so a reload after a change of milestone also clears those
  // that no longer apply.
  for (const Ref<BaseQuestboardCollection> collection : _collections) {
    collection->SetActive(false);
    if (!collection->IsCollectionActive(milestone)) continue;
    collection->SetActive(true);
    collection->Load();
  }
  // Comes after the collections have loaded, since their Initialize would wipe what these flags
  // draw. The exchange empties the queue first, so a later load does not deliver them again.
  for (const QuestboardFlag& flag : std::exchange(_flags, {})) flag.TryPushFlag(*this);
}

void Questboard::Save() {
  for (const Ref<BaseQuestboardCollection> collection : _collections) {
    if (collection) collection->Save();
  }
}

VP_DESCRIBE(QuestboardStep, Component) {
  VP_FIELDS(_completedRoot, _description);
  VP_OPERATIONS(SetActive, Reset);
}

void QuestboardStep::SetActive(bool isShowing, bool isCompleted) {
  GetSceneObject()->SetActive(isShowing);
  // A hidden step keeps its old mark and font style until it is next shown.
  if (!isShowing) return;
  _completedRoot->SetActive(isCompleted);
  _description->SetFontStyle(isCompleted ? FontStyle::Strikethrough : FontStyle::Normal);
}

void QuestboardStep::Reset() {
  _description = FindInChildren<Text>();
  for (const Ref<Transform> child : GetTransform()->GetChildren()) {
    // Lower case lets a name such as Checkmark match; the first match wins.
    if (ToLowerCase(child->GetName()).find("check") == std::string::npos) continue;
    _completedRoot = child->GetSceneObject();
    return;
  }
}

}  // namespace vp
