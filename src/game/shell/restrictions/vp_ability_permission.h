#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "engine/scene/object.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class DialogueActionRestrictionManager;

/// Permits an ability unless one of its restricters forbids it. A destroyed restricter has no say.
template <class T>
class QmGenericRestrictionManager {
 public:
  using Restricter = Ref<IRestricterGeneric<T>>;

  /// Permits everything, whatever the restricters say.
  bool forceAllowAll = false;

  virtual ~QmGenericRestrictionManager() = default;

  /// Drops every restricter.
  virtual void Init() {
    permissionDictionary.clear();
    abilityRestricters.clear();
  }

  /// A restricter that is added twice counts once.
  void AddRestricter(Restricter restricter) {
    std::erase(abilityRestricters, nullptr);
    if (std::ranges::count(abilityRestricters, restricter) == 0) {
      abilityRestricters.push_back(restricter);
    }
  }
  void RemoveRestricter(Restricter restricter) { std::erase(abilityRestricters, restricter); }
  /// Adds or removes it, as `restricting` says.
  void SetRestricter(Restricter restricter, bool restricting) {
    if (restricting) {
      AddRestricter(restricter);
    } else {
      RemoveRestricter(restricter);
    }
  }
  bool HasRestricter(Restricter restricter) const {
    return std::ranges::count(abilityRestricters, restricter) > 0;
  }
  const std::vector<Restricter>& GetAbilityRestricters() const { return abilityRestricters; }

  bool Permitted(T ability) const {
    return forceAllowAll || std::ranges::none_of(abilityRestricters, [ability](Restricter r) {
             return r && !r->IsPermitted(ability);
           });
  }

 protected:
  std::vector<std::pair<T, bool>> permissionDictionary;

 private:
  std::vector<Restricter> abilityRestricters;
};

/// The one judge of the player's abilities: `VPAbilityPermission::Instance().Permitted(ability)`.
class VPAbilityPermission final : public QmGenericRestrictionManager<VPRestrictableAbility> {
 public:
  /// What a blanket restriction covers: not the scrunch bud, the puppet, the electro glove, damage
  /// or the claw's drop.
  static const std::array<VPRestrictableAbility, 19> AllRestrictableAbilities;

  /// Holds the restrictions that dialogue lines set.
  const Ref<DialogueActionRestrictionManager> dialogueActionRestrictionManager;

  VPAbilityPermission();

  /// Exists before any scene does.
  static VPAbilityPermission& Instance();
  static void PrepareAbilityPermissions() { Instance().Init(); }

  void Init() override;
  /// A line for each ability, which names whatever blocks it.
  std::string DumpDebugStatuses() const;
};

}  // namespace vp
