/*
 * Turns the text of a save file into records and back. Loading only cuts the text into keys and
 * raw texts; a record is parsed when `Restore` first asks for it, and from then on its holder
 * replaces the raw text. Saving writes the held records from their present state and copies the
 * raw ones unchanged. A key is thus either held or raw, never both, which keeps the written file
 * free of duplicates.
 */
#include "game/shell/save/save_file_collection.h"

#include <algorithm>
#include <unordered_set>

namespace vp::SaveLoad {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// A separator within one of a record's strings would cost the record; JSON can spell it otherwise.
void EscapeSeparators(std::string& text, size_t from) {
  const auto replace = [&](std::string_view separator, std::string_view escape) {
    for (size_t at = from; (at = text.find(separator, at)) != std::string::npos;) {
      // The escape is plain ASCII and does not contain the separator, so searching on from the
      // same place cannot find it again. JSON reads the escape back as the same character.
      text.replace(at, separator.size(), escape);
    }
  };
  replace(SaveFileCollection::KVP_SPLIT, "\\u2397");
  replace(SaveFileCollection::SAVE_SPLIT, "\\u2398");
}

}  // namespace

std::string DescribeDamagedFields(const std::vector<std::string>& damagedFields) {
  std::string fields;
  for (const std::string& field : damagedFields) fields += (fields.empty() ? "" : "; ") + field;
  return fmt::format("whose {} could not be read and started afresh", fields);
}

void SaveFileCollection::LoadFromFile(std::string_view text) {
  const char* const start = text.data();
  std::unordered_set<std::string_view> keys;
  while (!text.empty()) {
    std::string_view piece = text.substr(0, text.find(SAVE_SPLIT));
    // A last piece without an end mark takes all the rest, and the limit keeps the cut within the
    // text: with 10 bytes left and a 3-byte mark, 10 are removed, not 13.
    text.remove_prefix(std::min(piece.size() + SAVE_SPLIT.size(), text.size()));
    // An editor may put a mark at the start of the file, and joining files puts it anywhere.
    if (piece.starts_with(kByteOrderMark)) piece.remove_prefix(kByteOrderMark.size());
    // Offsets count from the start of the whole text, after a skipped byte-order mark, so that a
    // loss can be found in the file.
    const size_t at = piece.data() - start;

    const size_t split = piece.find(KVP_SPLIT);
    if (split == std::string_view::npos) {
      if (!piece.empty())
        losses.push_back(fmt::format("{} bytes without a key at byte {}", piece.size(), at));
      continue;
    }
    // Two key marks mean that two records may have run together, and where the second key begins
    // cannot be told, so the whole piece is dropped.
    if (split != piece.rfind(KVP_SPLIT)) {
      losses.push_back(fmt::format("a record with more than one key mark at byte {}", at));
      continue;
    }
    const std::string_view key = piece.substr(0, split);
    // The set holds views into the caller's text, which stays in place during the loop.
    if (!keys.insert(key).second) {
      losses.push_back(fmt::format("a second record of \"{}\" at byte {}", key, at));
      continue;
    }
    rawRecords.push_back({std::string(key), std::string(piece.substr(split + KVP_SPLIT.size()))});
  }
}

void SaveFileCollection::SaveToFile(std::string& text) const {
  text.clear();
  for (const HeldRecord& record : Collection) {
    text.append(record.key).append(KVP_SPLIT);
    const size_t start = text.size();
    record.holder->Save(text);
    // Escaping begins behind this record's own key mark; from any earlier, it would also replace
    // the marks that frame the records.
    EscapeSeparators(text, start);
    text.append(SAVE_SPLIT);
  }
  for (const RawRecord& record : rawRecords) {
    text.append(record.key).append(KVP_SPLIT).append(record.text).append(SAVE_SPLIT);
  }
}

void SaveFileCollection::Store(const std::string& key, std::shared_ptr<BaseSaveFile> holder) {
  const auto held = std::ranges::find(Collection, key, &HeldRecord::key);
  if (held != Collection.end()) {
    // Replacing the holder in place keeps the record's position in the file.
    held->holder = std::move(holder);
    return;
  }
  Collection.push_back({key, std::move(holder)});
  // The unread text of this key gives way to the holder. If it stayed, the key would be written
  // twice, and the next load would report the second as a loss.
  std::erase_if(rawRecords, [&key](const RawRecord& record) { return record.key == key; });
}

std::shared_ptr<BaseSaveFile> SaveFileCollection::FindHeld(const std::string& key) const {
  const auto held = std::ranges::find(Collection, key, &HeldRecord::key);
  return held != Collection.end() ? held->holder : nullptr;
}

std::shared_ptr<BaseSaveFile> SaveFileCollection::Restore(const std::string& key,
                                                          std::shared_ptr<BaseSaveFile> fresh) {
  const auto held = std::ranges::find(Collection, key, &HeldRecord::key);
  // Everyone who asks for a key gets the same holder, so they share one record; `fresh` is
  // dropped.
  if (held != Collection.end()) return held->holder;

  const auto raw = std::ranges::find(rawRecords, key, &RawRecord::key);
  if (raw != rawRecords.end()) {
    if (const std::optional<std::string> damage = fresh->Load(raw->text)) {
      losses.push_back(fmt::format("the record \"{}\", {}", key, *damage));
    }
    std::string reread;
    fresh->Save(reread);
    EscapeSeparators(reread, 0);
    // The text is compared as a save would write it, escapes included. Even a sound record with
    // extra spaces counts as changed, since it is written back compact.
    if (reread != raw->text) isMendedByReading = true;
    // This erases the raw record that `raw` points to, so its text must not be used afterwards.
    Store(key, fresh);
  }
  // For a key that the file lacks, the holder is not kept here: it is written only if someone
  // stores it.
  return fresh;
}

}  // namespace vp::SaveLoad
