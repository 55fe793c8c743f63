#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Files that must survive a crash or a full disk. A failure throws an `Error` that names the path
/// and the reason. Nothing here deletes or copies through a symbolic link.
namespace vp::Files {

/// Also true for a link that leads nowhere.
bool Exists(const std::string& path);
/// False for a link to a folder.
bool IsFolder(const std::string& path);
/// The names in a folder, sorted.
std::vector<std::string> List(const std::string& folder);

/// The first `maxBytes` of a regular file; nothing when there is no such file.
std::optional<std::string> Read(const std::string& path, size_t maxBytes);

/// Replaces a file, making its folder if need be. Whenever this fails or the machine stops, the
/// file is the old one or the new one, whole.
void WriteAtomically(const std::string& path, std::string_view bytes);

/// Deletes a file, a link, or a folder with all in it. What is absent needs no deleting.
void Remove(const std::string& path);
/// Copies the files and folders within `from` into `to`, each file atomically.
void CopyFolder(const std::string& from, const std::string& to);

enum class WriteStep { Create, Write, Sync, Rename, SyncFolder };

/// For tests: `probe` runs before each step of an atomic write, which fails when it answers false.
void SetWriteProbe(bool (*probe)(WriteStep step));

}  // namespace vp::Files
