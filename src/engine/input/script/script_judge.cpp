/*
 * Keeps the rules, the switch that turns them on and the exemptions in one state for the whole
 * process. A rule counts only while scripts are held to the screen, its function is set and it has
 * not been exempted. Exemptions stay until they are reset.
 */
#include "engine/input/script/script_judge.h"

#include <array>

#include "engine/base/enum.h"
#include "engine/base/log.h"

namespace vp::ScriptJudge {
namespace {

struct State {
  KeyRule keyRule;
  AimRule aimRule;
  bool isHeld = false;
  // Indexed by the value of `Rule`, so it needs as many places as that enum has members.
  std::array<bool, 2> exempt{};
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

void HoldToTheScreen(bool isHeld) { GetState().isHeld = isHeld; }

void SetRules(KeyRule keys, AimRule aims) {
  GetState().keyRule = std::move(keys);
  GetState().aimRule = std::move(aims);
}

bool AimsMustBeSeen() {
  const State& state = GetState();
  return state.isHeld && state.aimRule && !state.exempt[static_cast<size_t>(Rule::SeenAims)] &&
         state.aimRule();
}

void JudgePress(Key key) {
  State& state = GetState();
  if (!state.isHeld || !state.keyRule || state.exempt[static_cast<size_t>(Rule::NamedKeys)]) return;
  if (const std::optional<std::string> refusal = state.keyRule(key)) {
    Fail("a person would not press {} now: {}", EnumName(key), *refusal);
  }
}

void Exempt(Rule rule) { GetState().exempt[static_cast<size_t>(rule)] = true; }

void ResetExemptions() { GetState().exempt = {}; }

}  // namespace vp::ScriptJudge
