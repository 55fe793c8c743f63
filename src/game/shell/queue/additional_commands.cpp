/*
 * Splits a comma-separated text into keywords and, for each one it knows, builds a new save
 * record, sets the wanted values and marks it dirty. Keywords run from left to right.
 */
#include "game/shell/queue/additional_commands.h"

#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/records/spa_save_data.h"

namespace vp::AdditionalCommands {

std::shared_ptr<ActionExecutable> Executable(std::string additionalCommands) {
  // The step owns its text, since RunCommands works on views into it, possibly long after this
  // call.
  return std::make_shared<ActionExecutable>(
      [commands = std::move(additionalCommands)] { RunCommands(commands); });
}

void RunCommands(std::string_view rawCommands) {
  while (!rawCommands.empty()) {
    const std::string_view command = rawCommands.substr(0, rawCommands.find(','));
    RunCommand(command);
    // For "skip_intro,skip_desk" this first drops 11 characters, the comma included. The last
    // keyword has no comma, and the minimum keeps the cut within the 9 that remain.
    rawCommands.remove_prefix(std::min(command.size() + 1, rawCommands.size()));
  }
}

void RunCommand(std::string_view command) {
  using Checkpoint = PlazaDestroyedSaveData::Checkpoint;
  if (command == "skip_intro") {
    const auto plaza = std::make_shared<PlazaMainSaveData>();
    plaza->ActiveSequence = PlazaMainSaveData::PlazaSequences::None;
    plaza->MarkDirty();
  } else if (command == "skip_desk") {
    const auto plaza = std::make_shared<PlazaDestroyedSaveData>();
    plaza->CheckpointSpawn = Checkpoint::PlazaOutsideTinas;
    plaza->MarkDirty();
  } else if (command == "force_tucson_admittance") {
    // Begins with a new record just as skip_desk does, so of the two in one text the later decides
    // the checkpoint.
    const auto plaza = std::make_shared<PlazaDestroyedSaveData>();
    plaza->CheckpointSpawn = Checkpoint::TucsonEntrance;
    plaza->ArenaAdmittanceSaveData->savedProgress =
        RLDArenaAdmittanceSaveData::SaveableProgressState::AdmittedToTucson;
    plaza->MarkDirty();
  } else if (command == "rezovudov_to_locker") {
    const auto spa = std::make_shared<SpaSaveData>();
    spa->activeSequence = SpaSaveData::Sequence::lockers;
    spa->MarkDirty();
  }
}

}  // namespace vp::AdditionalCommands
