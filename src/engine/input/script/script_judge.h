#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/input/key.h"

/// A script may be held to what a person who sees only the screen could do. The game sets the rules
/// where its screen names the keys that the moment needs and marks where the view acts; the program
/// holds the script that it plays to them. A script may opt out of them, one at a time, for as long
/// as it plays.
namespace vp::ScriptJudge {

/// Scripts are held to the rules from now on, or no longer.
void HoldToTheScreen(bool isHeld);

/// Why a person would not press the key now, or nothing when they would.
using KeyRule = std::function<std::optional<std::string>(Key key)>;
/// Whether a `mouse aim` must end with its object drawn under the middle of the view, unhidden.
using AimRule = std::function<bool()>;
void SetRules(KeyRule keys, AimRule aims);

/// Throws, naming the key and the reason, when the rule refuses a press of it.
void JudgePress(Key key);
/// The aim rule holds now, and the script has not opted out of it.
bool AimsMustBeSeen();

/// The rules that a script may opt out of.
enum class Rule { NamedKeys, SeenAims };
void Exempt(Rule rule);
/// Every script starts under every rule.
void ResetExemptions();

}  // namespace vp::ScriptJudge
