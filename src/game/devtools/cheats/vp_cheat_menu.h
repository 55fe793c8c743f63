#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/core/collections/change_checker.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class Image;
class Text;
class VPCheatMenuButton;

/// The registry of developer cheats and the in-world menu that would list them. This build's
/// registry keeps no cheats: every registration is accepted and returns none.
class VPCheatMenu final : public Component, public IAbilityRestricter {
 public:
  /// One registered cheat, which its action may rename.
  struct Cheatlet {
    std::string shortName;
    std::string desc;
    bool _isRepeatingButton = false;
    std::function<void(Cheatlet&)> action;
    /// The cheat is dead once this is gone.
    Ref<Component> src;
    bool markedForDeath = false;
    std::string folder;
    bool cheatBoolVal = false;

    void PerformAction() {
      if (action) action(*this);
    }
  };
  using CheatletPtr = std::shared_ptr<Cheatlet>;

  static inline Ref<VPCheatMenu> instance;

  static CheatletPtr RegisterNewCheat(Ref<Component> src, const std::string& cheatFolderFullPathRaw,
                                      const std::string& cheatName,
                                      std::function<void()> cheatAction);
  static CheatletPtr RegisterNewCheat(Ref<Component> src, const std::string& cheatFolderFullPathRaw,
                                      const std::string& cheatName, bool repeatingButton,
                                      std::function<void()> cheatAction);
  /// Keeps nothing and returns no cheat, whether or not a menu exists.
  static CheatletPtr RegisterNewCheat(Ref<Component> src, const std::string& cheatFolderFullPathRaw,
                                      const std::string& cheatName, bool repeatingButton,
                                      std::function<void(Cheatlet&)> cheatAction);
  /// One leading "/" and then one trailing "/" go: "/a/b/" gives "a/b".
  static std::string RemoveStartAndEndSlash(std::string inp);

  /// Forbids teleporting while the menu is open.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  const std::string& CurrentFolder() const { return currentFolder; }
  /// An empty folder is stored as "/".
  void SetCurrentFolder(const std::string& folder) {
    currentFolder = folder.empty() ? "/" : folder;
  }
  void SetCheatFolder(const std::string& cheatFolder) { SetCurrentFolder(cheatFolder); }
  /// "/Time/Fast" becomes "/Time"; "/Time" and "/" stay.
  void EnterParentFolder();
  bool IsCheatFiltered(const Cheatlet& cheat) const { return cheat.folder != currentFolder; }
  /// Names that begin with "[" first, then by name.
  void SortList();
  /// Purges the dead cheats once a second of unscaled time.
  void PurgeDeadCheatoUpdate();
  void PurgeDeadCheatos();
  void CleanUpVrButtons();
  void ShowVRCheats(bool /*show*/, bool /*repositionButtons*/) {}
  void ClearAllCheatos() {}

  std::vector<CheatletPtr> allCheats;
  std::vector<std::string> folders;
  std::vector<Ref<VPCheatMenuButton>> vrButtons;
  std::vector<Ref<VPCheatMenuButton>> hoveredButtons;
  PrimitiveChangeChecker<bool> showCheatsChangeChecker{false};
  VPTransform savedHeadPositionLocal;
  float savedHeadScale = 1.0f;
  Ref<Transform> headTransform;
  float holdAccumulator = 0.0f;
  float cheatoClearTimer = 0.0f;
  bool isMenuOpen = false;
  bool okToToggle = true;

 private:
  VP_DESCRIBED(VPCheatMenu);

  static constexpr float kPurgeInterval = 1.0f;
  static constexpr size_t kFolderCapacity = 512;
  static constexpr size_t kButtonCapacity = 64;

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  Ref<VPCheatMenuButton> buttonTemplate;
  std::string currentFolder = "/";
};

/// One button of the cheat menu.
class VPCheatMenuButton final : public Component {
 public:
  const VPCheatMenu::CheatletPtr& GetCheatlet() const { return _cheatlet; }
  /// Odd places are green and even ones blue.
  void SetCheatlet(VPCheatMenu::CheatletPtr cheatlet, int idx);
  /// Runs the cheat at most once in half a second of game time.
  void TryPress();
  void RefreshText();
  void Hover();
  void UnHover();
  void Clear() { _cheatlet = nullptr; }

 private:
  VP_DESCRIBED(VPCheatMenuButton);

  static constexpr float kPressInterval = 0.5f;

  Ref<Text> _buttonText;
  Ref<Image> _bg;
  VPCheatMenu::CheatletPtr _cheatlet;
  float _pressTime = -100.0f;
  Color _bgColor = Color::Gray();
};

}  // namespace vp
