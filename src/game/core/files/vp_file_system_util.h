#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

/// File helpers for tools and diagnostics; saves have their own, safer handling. A failure of the
/// file system throws.
namespace vp::VPFileSystemUtil {

using FileAction = std::function<void(const std::string& path)>;

/// Nothing when there is no such file.
std::optional<std::string> LoadTextFromDisk(const std::string& filePath);
void WriteStringToFile(std::string_view jsonData, const std::string& absoluteFilePath);
/// False when there is no such file.
bool DeleteFile(const std::string& absoluteFilePath);

/// Replaces the contents of `pathPop`. Links to folders are not followed.
void GetAllDirectoriesRecursive(const std::string& startDirectory,
                                std::vector<std::string>& pathPop, bool includeStartDir = true);
/// The pattern may hold the wildcards * and ?, and is matched against the file's name.
void ProcessAllFilesRecursive(const std::string& startDirectory,
                              const std::string& fileMatchPattern, const FileAction& fileAction);
void ProcessAllFilesRecursive(const std::string& startDirectory, const FileAction& fileAction);
void ProcessAllFilesRecursive(const std::vector<std::string>& startDirectories,
                              const std::string& fileMatchPattern, const FileAction& fileAction);
void ProcessAllFilesRecursive(const std::vector<std::string>& startDirectories,
                              const FileAction& fileAction);

/// The local time as yyMMddHHmmss, or as MMddHHmm.
std::string GetDateSuffixForFileName(bool includeYear = true);

/// From the first "Assets/" on, written with either kind of slash. Throws when there is none.
std::string ConvertAbsolutePathForAssetDatabase(const std::string& originalPath);
/// Puts the path beside the bundled content folder, or beside `dataFolder`.
std::string ConvertAssetDatabasePathToAbsolute(const std::string& assetPath);
std::string ConvertAssetDatabasePathToAbsolute(const std::string& assetPath,
                                               const std::string& dataFolder);

/// The running game has neither a file browser nor an asset database: these two do nothing.
inline void OpenFileInExplorer([[maybe_unused]] const std::string& itemPath) {}

template <class T>
Ref<T> LoadAssetWithNameAndExtensionOneDirectoyDeep(
    [[maybe_unused]] const std::string& nameWithExtension,
    [[maybe_unused]] const std::string& startDir, [[maybe_unused]] bool checkSubDirectories,
    [[maybe_unused]] bool ignoreUnderScorePrefixDirectories = false) {
  return nullptr;
}

}  // namespace vp::VPFileSystemUtil
