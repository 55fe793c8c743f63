/*
 * Turns a recording into JSON text on disk and back again. Saving without a path builds a
 * time-stamped name under the data folder and hands it to the overload that takes a path. Both
 * directions catch exceptions and turn them into a logged error and a false result.
 */
#include "game/core/components/recorder/wren_logger_state.h"

#include <fmt/chrono.h>

#include <filesystem>

#include "engine/content/describe.h"
#include "engine/content/reflection.h"
#include "engine/scene/application.h"
#include "game/core/files/vp_file_system_util.h"

namespace vp {
namespace {

constexpr std::string_view kPlatformName = "Linux";

}  // namespace

VP_DESCRIBE(WrenLoggerState, Asset) {
  VP_FIELDS(isRecording, shouldClearOnPlay, recordCallStacks, data, maxFrameCaptures);
}

std::string WrenLoggerState::GetDefaultSaveLocation() {
  return Application::GetSetup().dataFolder + "/Wren Logs";
}

bool WrenLoggerState::SaveToFile() const {
  // With an empty folder the path would start at the file system's root, as "/Wren Logs".
  if (Application::GetSetup().dataFolder.empty()) {
    Log::Warning("The game has no data folder, so the recording is not saved");
    return false;
  }
  const std::string now = fmt::format("{:%m-%d %H-%M-%S}", fmt::localtime(std::time(nullptr)));
  const std::string file =
      fmt::format("{0}{1} {2}.wrenlog", kPlatformName, Application::GetVersion(), now);
  return SaveToFile(GetDefaultSaveLocation() + "/" + file);
}

bool WrenLoggerState::SaveToFile(const std::string& path) const {
  try {
    // The text is complete before the disk is touched, so a failed conversion leaves no new folder
    // or file.
    const std::string text = ToJson(data).ToText();
    // A bare name such as run.wrenlog has an empty parent path until it is made absolute.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    VPFileSystemUtil::WriteStringToFile(text, path);
    return true;
  } catch (const std::exception& failure) {
    Log::Error("Failed to save wren logger data to path {} due to exception {}", path,
               failure.what());
    return false;
  }
}

bool WrenLoggerState::LoadFromFile(const std::string& path) {
  try {
    const std::optional<std::string> text = VPFileSystemUtil::LoadTextFromDisk(path);
    if (!text) Fail("Error: cannot load wren log because no file exists at the path {}", path);
    // Parsing fills a local first, so an exception halfway through leaves `data` as it was.
    WrenData loaded;
    FromJson(Json::Parse(*text), loaded);
    data = std::move(loaded);
    return true;
  } catch (const std::exception& failure) {
    Log::Error("Failed to load wren logger data from path {} due to exception {}", path,
               failure.what());
    return false;
  }
}

}  // namespace vp
