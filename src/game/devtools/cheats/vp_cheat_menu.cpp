/*
 * Routes cheat registration through overloads that end in one keeping nothing, so callers must
 * accept a null cheat. A woken menu publishes itself as the shared instance, and while enabled it
 * is registered as an ability restricter. Its frame update drives a timed purge of cheats whose
 * source component is gone. Buttons hold their own shared pointers to cheats, so the purge marks a
 * cheat dead before dropping it, and the button sweep then releases whatever is marked.
 */
#include "game/devtools/cheats/vp_cheat_menu.h"

#include <algorithm>

#include "engine/scene/prelude.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

VP_DESCRIBE(VPCheatMenu, Component) { VP_FIELDS(buttonTemplate, headTransform); }
VP_DESCRIBE(VPCheatMenuButton, Component) { VP_FIELDS(_buttonText, _bg, _bgColor); }

namespace {

constexpr float kButtonAlpha = 0.5f;

}  // namespace

VPCheatMenu::CheatletPtr VPCheatMenu::RegisterNewCheat(Ref<Component> src,
                                                       const std::string& cheatFolderFullPathRaw,
                                                       const std::string& cheatName,
                                                       std::function<void()> cheatAction) {
  return RegisterNewCheat(src, cheatFolderFullPathRaw, cheatName, false, std::move(cheatAction));
}

VPCheatMenu::CheatletPtr VPCheatMenu::RegisterNewCheat(Ref<Component> src,
                                                       const std::string& cheatFolderFullPathRaw,
                                                       const std::string& cheatName,
                                                       bool repeatingButton,
                                                       std::function<void()> cheatAction) {
  // Adapts an action without arguments to the form that receives its cheat. The wrapper itself is
  // never empty, so the check for an empty action has to happen inside it.
  std::function<void(Cheatlet&)> ignoringCheat = [action = std::move(cheatAction)](Cheatlet&) {
    if (action) action();
  };
  // The argument's type selects the last overload: a function taking a Cheatlet cannot convert to
  // one taking nothing, so this does not call itself.
  return RegisterNewCheat(src, cheatFolderFullPathRaw, cheatName, repeatingButton,
                          std::move(ignoringCheat));
}

VPCheatMenu::CheatletPtr VPCheatMenu::RegisterNewCheat(Ref<Component>, const std::string&,
                                                       const std::string&, bool,
                                                       std::function<void(Cheatlet&)>) {
  // This build keeps no cheats.
  return nullptr;
}

std::string VPCheatMenu::RemoveStartAndEndSlash(std::string inp) {
  if (!inp.empty() && inp.front() == '/') inp.erase(0, 1);
  // Emptiness is tested again because "/" is already empty after the first step. Only one slash
  // goes from each end, so "//a/" gives "/a".
  if (!inp.empty() && inp.back() == '/') inp.pop_back();
  return inp;
}

void VPCheatMenu::WhenWoken() {
  instance = this;
  folders.reserve(kFolderCapacity);
  vrButtons.reserve(kButtonCapacity);
}

void VPCheatMenu::WhenDestroyed() {
  // Another menu may have woken since and taken the slot, and its registration must survive this
  // one's end.
  if (instance == this) instance = nullptr;
}

void VPCheatMenu::WhenEnabled() { VPAbilityPermission::Instance().AddRestricter(this); }

void VPCheatMenu::WhenDisabled() { VPAbilityPermission::Instance().RemoveRestricter(this); }

bool VPCheatMenu::IsPermitted(VPRestrictableAbility ability) const {
  return !(ability == VPRestrictableAbility::DataTeleport && isMenuOpen);
}

void VPCheatMenu::EveryFrame() { PurgeDeadCheatoUpdate(); }

void VPCheatMenu::EnterParentFolder() {
  const size_t last = currentFolder.rfind('/');
  if (last != std::string::npos && last > 0) currentFolder.erase(last);
}

void VPCheatMenu::SortList() {
  // Every entry is dereferenced, so the list must hold no null pointers. The bracket test comes
  // first because plain character order would put "Alpha" before "[Z]".
  std::ranges::stable_sort(allCheats, [](const CheatletPtr& a, const CheatletPtr& b) {
    const bool aFirst = a->shortName.starts_with('[');
    const bool bFirst = b->shortName.starts_with('[');
    if (aFirst != bFirst) return aFirst;
    return a->shortName < b->shortName;
  });
}

void VPCheatMenu::PurgeDeadCheatoUpdate() {
  cheatoClearTimer += Time::UnscaledDelta();
  if (cheatoClearTimer <= kPurgeInterval) return;
  // Starts again from zero instead of subtracting the interval, so time past the second is dropped
  // and purges never bunch up after a long frame.
  cheatoClearTimer = 0.0f;
  PurgeDeadCheatos();
}

void VPCheatMenu::PurgeDeadCheatos() {
  const size_t before = allCheats.size();
  std::erase_if(allCheats, [](const CheatletPtr& cheat) {
    if (cheat && cheat->src) return false;
    // Erasing only drops the list's share of the cheat. The mark is how a button still holding it
    // learns that it is dead.
    if (cheat) cheat->markedForDeath = true;
    return true;
  });
  if (allCheats.size() != before) CleanUpVrButtons();
}

void VPCheatMenu::CleanUpVrButtons() {
  for (const Ref<VPCheatMenuButton> button : vrButtons) {
    if (button && button->GetCheatlet() && button->GetCheatlet()->markedForDeath) button->Clear();
  }
}

void VPCheatMenuButton::SetCheatlet(VPCheatMenu::CheatletPtr cheatlet, int idx) {
  _cheatlet = std::move(cheatlet);
  _buttonText->SetText(_cheatlet ? _cheatlet->shortName : "");
  // The colour is kept as well as applied, so that UnHover can restore it after the magenta
  // highlight.
  _bgColor = (idx % 2 == 1 ? Color::Green() : Color::Blue()).WithAlpha(kButtonAlpha);
  _bg->SetColor(_bgColor);
}

void VPCheatMenuButton::TryPress() {
  if (!_cheatlet) return;
  // A press exactly half a second after the last is still refused. The starting value of -100 lets
  // the first press through even at time zero.
  if (!(Time::Now() - _pressTime > kPressInterval)) return;
  _pressTime = Time::Now();
  _cheatlet->PerformAction();
  // The action may have renamed the cheat, so the label is read again.
  RefreshText();
}

void VPCheatMenuButton::RefreshText() {
  if (_cheatlet) _buttonText->SetText(_cheatlet->shortName);
}

void VPCheatMenuButton::Hover() { _bg->SetColor(Color::Magenta().WithAlpha(kButtonAlpha)); }

void VPCheatMenuButton::UnHover() { _bg->SetColor(_bgColor); }

}  // namespace vp
