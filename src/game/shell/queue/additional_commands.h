#pragma once

#include "game/shell/queue/executable.h"

/// The keywords with which a chapter of the chapter select presets scene records: "skip_intro",
/// "skip_desk", "force_tucson_admittance" and "rezovudov_to_locker". Any other text is ignored.
namespace vp::AdditionalCommands {

/// A step that calls `RunCommands`.
std::shared_ptr<ActionExecutable> Executable(std::string additionalCommands);
/// Keywords separated by commas, without blanks.
void RunCommands(std::string_view rawCommands);
/// Replaces the active slot's record of the scene by a new one.
void RunCommand(std::string_view command);

}  // namespace vp::AdditionalCommands
