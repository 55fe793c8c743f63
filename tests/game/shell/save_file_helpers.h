#pragma once

// Save files as the tests of the save layer write and read them, in the data folder of the test.

#include <string>
#include <string_view>

#include "engine/base/files.h"
#include "engine/scene/application.h"

namespace vp::save_files {

/// The active slot's main file, when slot 0 is active, and the global save's.
inline constexpr char kMain[] = "slot0/Main_save.vp";
inline constexpr char kGlobal[] = "slot-1/Main_save.vp";

inline std::string PathOf(std::string_view name) {
  return fmt::format("{}/{}", Application::GetSetup().dataFolder, name);
}
/// "absent" for a file that does not exist.
inline std::string Read(std::string_view name) {
  return Files::Read(PathOf(name), SIZE_MAX).value_or("absent");
}
inline void Write(std::string_view name, std::string_view bytes) {
  Files::WriteAtomically(PathOf(name), bytes);
}
/// One record as a save file holds it.
inline std::string Record(std::string_view key, std::string_view text) {
  return fmt::format("{}\xE2\x8E\x97{}\xE2\x8E\x98", key, text);
}
inline std::string MilestoneRecord(int latest) {
  return Record("VPGameData+MilestoneSaveData",
                fmt::format(R"({{"LatestMilestone":{},"PreviousMilestone":-1}})", latest));
}

}  // namespace vp::save_files
