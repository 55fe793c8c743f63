#pragma once

#include "game/shell/milestones/vp_milestone.h"
#include "game/story/questboard/questboard_diagram.h"

namespace vp {

/// The diagrams that the board shows during one stretch of the story.
class BaseQuestboardCollection : public Component {
 public:
  virtual bool IsCollectionActive(VPMilestone milestone) const = 0;
  void SetActive(bool isActive);
  void Load();
  void Save();

  /// The first of its diagrams that is a `type`.
  Ref<QuestboardDiagram> FindDiagram(const ClassInfo& type) const;
  template <class T>
  bool TryGetDiagram(Ref<T>& found) const {
    found = FindDiagram(ClassOf<T>()).template As<T>();
    return static_cast<bool>(found);
  }

 private:
  VP_DESCRIBED(BaseQuestboardCollection);

  Ref<SceneObject> _root;
  std::vector<Ref<QuestboardDiagram>> _diagrams;
};

/// Up to the first autowalk.
class EarlyGameQuestboardCollection final : public BaseQuestboardCollection {
 public:
  bool IsCollectionActive(VPMilestone milestone) const override;

 private:
  VP_DESCRIBED(EarlyGameQuestboardCollection);
};

/// From the destroyed plaza to the autowalk after the garden.
class TopiaryQuestboardCollection final : public BaseQuestboardCollection {
 public:
  bool IsCollectionActive(VPMilestone milestone) const override;

 private:
  VP_DESCRIBED(TopiaryQuestboardCollection);
};

/// In the district, until the player has been admitted.
class LarvaeArenaQuestboardCollection final : public BaseQuestboardCollection {
 public:
  bool IsCollectionActive(VPMilestone milestone) const override;

 private:
  VP_DESCRIBED(LarvaeArenaQuestboardCollection);
};

/// In the district once the player has been admitted, and in the hotel.
class RldBaseQuestboardCollection final : public BaseQuestboardCollection {
 public:
  bool IsCollectionActive(VPMilestone milestone) const override;

 private:
  VP_DESCRIBED(RldBaseQuestboardCollection);
};

/// From the cave on.
class PostRldQuestboardCollection final : public BaseQuestboardCollection {
 public:
  bool IsCollectionActive(VPMilestone milestone) const override;

 private:
  VP_DESCRIBED(PostRldQuestboardCollection);
};

}  // namespace vp
