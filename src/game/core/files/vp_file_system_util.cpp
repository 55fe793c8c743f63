/*
 * Reads, writes and deletes whole files, walks folder trees, and converts between absolute paths
 * and ones that begin at Assets. The walking overloads all end in the one that gathers the
 * folders, matches file names in each and hands the paths to a callback.
 */
#include "game/core/files/vp_file_system_util.h"

#include <fmt/chrono.h>
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/content/content.h"

namespace vp::VPFileSystemUtil {

namespace fs = std::filesystem;

std::optional<std::string> LoadTextFromDisk(const std::string& filePath) {
  if (!fs::is_regular_file(filePath)) return std::nullopt;
  std::string text(fs::file_size(filePath), '\0');
  std::ifstream file(filePath, std::ios::binary);
  // A file that shrinks after it was measured gives a short read, which fails here instead of
  // returning text padded with zeros. An empty file gives an empty string.
  if (!file.read(text.data(), static_cast<std::streamsize>(text.size())))
    Fail("Cannot read {}", filePath);
  return text;
}

void WriteStringToFile(std::string_view jsonData, const std::string& absoluteFilePath) {
  std::ofstream file(absoluteFilePath, std::ios::binary);
  file << jsonData;
  // Closing flushes the buffer, so the check has to come after it to catch a late write error. It
  // also catches a failed open.
  file.close();
  if (!file) Fail("Cannot write {}", absoluteFilePath);
}

bool DeleteFile(const std::string& absoluteFilePath) {
  // The type test matters because fs::remove would also delete an empty folder.
  return fs::is_regular_file(absoluteFilePath) && fs::remove(absoluteFilePath);
}

void GetAllDirectoriesRecursive(const std::string& startDirectory,
                                std::vector<std::string>& pathPop, bool includeStartDir) {
  pathPop.clear();
  if (includeStartDir) pathPop.push_back(startDirectory);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(startDirectory)) {
    // is_directory() looks through links, so the second test is what keeps linked folders out of
    // the list.
    if (entry.is_directory() && !entry.is_symlink()) pathPop.push_back(entry.path());
  }
}

void ProcessAllFilesRecursive(const std::string& startDirectory,
                              const std::string& fileMatchPattern, const FileAction& fileAction) {
  std::vector<std::string> folders;
  // The folders are all gathered before the first action, so ones that an action creates are not
  // visited, and an action must not delete one still to come.
  GetAllDirectoriesRecursive(startDirectory, folders);
  for (const std::string& folder : folders) {
    // Listed first, because the action may add files to the folder.
    const std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
    for (const fs::directory_entry& entry : entries) {
      const bool matches =
          fnmatch(fileMatchPattern.c_str(), entry.path().filename().c_str(), 0) == 0;
      if (matches && entry.is_regular_file()) fileAction(entry.path());
    }
  }
}

void ProcessAllFilesRecursive(const std::string& startDirectory, const FileAction& fileAction) {
  ProcessAllFilesRecursive(startDirectory, "*", fileAction);
}

void ProcessAllFilesRecursive(const std::vector<std::string>& startDirectories,
                              const std::string& fileMatchPattern, const FileAction& fileAction) {
  // Each start is walked on its own, so files under overlapping starts are handled more than once.
  for (const std::string& start : startDirectories)
    ProcessAllFilesRecursive(start, fileMatchPattern, fileAction);
}

void ProcessAllFilesRecursive(const std::vector<std::string>& startDirectories,
                              const FileAction& fileAction) {
  ProcessAllFilesRecursive(startDirectories, "*", fileAction);
}

std::string GetDateSuffixForFileName(bool includeYear) {
  const std::tm now = fmt::localtime(std::time(nullptr));
  // The short form stops at minutes, so two calls within the same minute give the same suffix.
  return includeYear ? fmt::format("{:%y%m%d%H%M%S}", now) : fmt::format("{:%m%d%H%M}", now);
}

std::string ConvertAbsolutePathForAssetDatabase(const std::string& originalPath) {
  std::string slashed = originalPath;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  const size_t start = slashed.find("Assets/");
  if (start == std::string::npos) Fail("{} lies in no Assets folder", originalPath);
  // Slashes were swapped one for one, so the index fits the original too, whose own slashes are
  // kept: C:\Game\Assets\a.png gives Assets\a.png.
  return originalPath.substr(start);
}

std::string ConvertAssetDatabasePathToAbsolute(const std::string& assetPath) {
  return ConvertAssetDatabasePathToAbsolute(assetPath, Content::GetBundledFolder());
}

std::string ConvertAssetDatabasePathToAbsolute(const std::string& assetPath,
                                               const std::string& dataFolder) {
  // "/game/Assets" and "Assets/a.png" give "/game/Assets/a.png". A trailing slash on the folder
  // would make parent_path() drop only that slash.
  return fs::path(dataFolder).parent_path().string() + "/" + assetPath;
}

}  // namespace vp::VPFileSystemUtil
