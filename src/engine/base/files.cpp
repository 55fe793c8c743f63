/*
 * Turns POSIX and std::filesystem failures into errors that name the action, the path and the
 * reason. An atomic write goes through a temporary file beside the target: create, write, sync,
 * rename, then sync the folder. Each of those steps first asks the write probe, so a test can fail
 * it. Copying a folder is built from the listing, reading and atomic writing of single files. The
 * write path keeps its strings in statics, so one write must end before another begins.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace vp::Files {
namespace {

namespace fs = std::filesystem;

// While this is null, every step goes ahead.
bool (*writeProbe)(WriteStep) = nullptr;

// Closes its file when the scope ends, also when a `Require` throws halfway. A negative number
// stands for a failed open and is not closed.
class Descriptor {
 public:
  explicit Descriptor(int number) : number(number) {}
  Descriptor(const Descriptor&) = delete;
  ~Descriptor() {
    if (number >= 0) close(number);
  }

  const int number;
};

// Reads `errno`, so it must directly follow the call it judges, before another call can overwrite
// the reason.
void Require(bool hasSucceeded, std::string_view action, const std::string& path) {
  if (!hasSucceeded) Fail("Cannot {} {}: {}", action, path, std::strerror(errno));
}

void Require(const std::error_code& error, std::string_view action, const std::string& path) {
  if (error) Fail("Cannot {} {}: {}", action, path, error.message());
}

bool MayTake(WriteStep step) {
  if (!writeProbe || writeProbe(step)) return true;
  // A refused step sets `errno` as a failing disk would, so `Require` reports it the same way, and
  // the write loop does not take it for an interruption.
  errno = EIO;
  return false;
}

/// With a slash at its end, the name of a link would stand for the link's target.
fs::path WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "saves/" becomes "saves", while "/" alone stays as it is.
  return path;
}

fs::file_status GetOwnStatus(const std::string& path) {
  std::error_code ignored;
  // A failed lookup throws nothing: callers judge by the returned status alone.
  return fs::symlink_status(WithoutTrailingSlash(path), ignored);
}

void SyncFolder(const std::string& folder) {
  const Descriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot sync a folder, and say so with EINVAL.
  const bool isSynced = opened.number >= 0 && MayTake(WriteStep::SyncFolder) &&
                        (fsync(opened.number) == 0 || errno == EINVAL);
  Require(isSynced, "sync", folder);
}

void MakeFolder(const fs::path& folder) {
  std::error_code error;
  const bool isNew = fs::create_directories(folder, error);
  Require(error, "create", folder);
  // The entry of a new folder is stored in its parent, so the parent is what must be synced.
  // `folder/..` also finds it for a relative path of one name.
  if (isNew) SyncFolder(folder / "..");
}

/// The folder that holds the file at `path`, into `folder`.
void AssignFolderOf(const std::string& path, std::string& folder) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder.assign(".");
  } else {
    // "saves/a" gives "saves". For "/a" the slash is at 0, and the minimum of 1 keeps the root "/"
    // instead of an empty name.
    folder.assign(path, 0, std::max<size_t>(slash, 1));
  }
}

bool IsExistingFolder(const std::string& path) {
  struct stat status{};
  // Unlike `IsFolder`, this follows links, so a link to a folder will do as the place to write in.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
  // O_EXCL refuses a name that is already there, even a link, so nothing is written through one.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const Descriptor file(MayTake(WriteStep::Create) ? open(path.c_str(), kFlags, 0666) : -1);
  Require(file.number >= 0, "create", path);
  while (!bytes.empty()) {
    const ssize_t written =
        MayTake(WriteStep::Write) ? write(file.number, bytes.data(), bytes.size()) : -1;
    if (written < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, and the loop goes on with the rest. Zero counts as
    // a failure too, or the loop might never end.
    Require(written > 0, "write", path);
    bytes.remove_prefix(written);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  Require(MayTake(WriteStep::Sync) && fsync(file.number) == 0, "sync", path);
}

}  // namespace

bool Exists(const std::string& path) { return fs::exists(GetOwnStatus(path)); }

bool IsFolder(const std::string& path) { return fs::is_directory(GetOwnStatus(path)); }

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename());
  }
  Require(error, "list", folder);
  std::ranges::sort(names);
  return names;
}

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
  // Without O_NONBLOCK, opening a pipe would wait for its writer.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // Only absence is an answer; any other failure to open throws below.
  if (file.number < 0 && errno == ENOENT) return std::nullopt;
  struct stat status{};
  Require(file.number >= 0 && fstat(file.number, &status) == 0, "read", path);
  if (!S_ISREG(status.st_mode)) Fail("Cannot read {}: it is not a file", path);

  std::string bytes(std::min<size_t>(status.st_size, maxBytes), '\0');
  for (size_t filled = 0; filled < bytes.size();) {
    const ssize_t count = read(file.number, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    Require(count >= 0, "read", path);
    // The file shrank after its size was taken. Cutting the string to what was read also ends the
    // loop.
    if (count == 0) bytes.resize(filled);
    filled += count;
  }
  return bytes;
}

void WriteAtomically(const std::string& path, std::string_view bytes) {
  // Kept from write to write, since a game saves again and again. Nothing below writes another.
  static std::string folder;
  static std::string temporary;
  AssignFolderOf(path, folder);
  if (!IsExistingFolder(folder)) MakeFolder(folder);
  temporary.assign(path).append(".tmp");
  unlink(temporary.c_str());  // left by a run that was killed
  try {
    WriteNewFile(temporary, bytes);
    Require(MayTake(WriteStep::Rename) && rename(temporary.c_str(), path.c_str()) == 0, "replace",
            path);
  } catch (const Error&) {
    unlink(temporary.c_str());
    throw;
  }
  // Makes the rename itself last. If this fails, the call throws although the new file is already
  // in place.
  SyncFolder(folder);
}

void Remove(const std::string& path) {
  std::error_code error;
  fs::remove_all(WithoutTrailingSlash(path), error);
  Require(error, "delete", path);
}

void CopyFolder(const std::string& from, const std::string& to) {
  MakeFolder(WithoutTrailingSlash(to));
  for (const std::string& name : List(from)) {
    const std::string source = fs::path(from) / name;
    const std::string target = fs::path(to) / name;
    if (IsFolder(source)) {
      CopyFolder(source, target);
    } else if (fs::is_regular_file(GetOwnStatus(source))) {
      // Links, pipes and the like are skipped, and so is a file that vanished since it was listed.
      if (const auto bytes = Read(source, SIZE_MAX)) WriteAtomically(target, *bytes);
    }
  }
}

void SetWriteProbe(bool (*probe)(WriteStep step)) { writeProbe = probe; }

}  // namespace vp::Files
