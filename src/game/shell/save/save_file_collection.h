#pragma once

#include <memory>
#include <optional>

#include "engine/content/reflection.h"

namespace vp::SaveLoad {

/// Holds one record of a save file, whatever its type.
class BaseSaveFile {
 public:
  virtual ~BaseSaveFile() = default;

  /// Adds the record's text to the end of `text`.
  virtual void Save(std::string& text) const = 0;
  /// When the text is damaged the record takes its default, and the answer says what was wrong.
  virtual std::optional<std::string> Load(std::string_view text) = 0;
};

/// "whose A: … ; B: … could not be read and started afresh"
std::string DescribeDamagedFields(const std::vector<std::string>& damagedFields);

/// Holds a record as compact JSON. The record is shared, so a write takes its latest state.
template <class T>
class JsonSaveFile final : public BaseSaveFile {
 public:
  std::shared_ptr<T> Data;

  explicit JsonSaveFile(std::shared_ptr<T> data = std::make_shared<T>()) : Data(std::move(data)) {}

  void Save(std::string& text) const override { ToJsonText(*Data, text); }
  std::optional<std::string> Load(std::string_view text) override {
    std::optional<std::string> damage;
    Data = ToData(text, &damage);
    return damage;
  }

  /// What the text holds. Of a damaged text, the fields that could be read and the defaults of the
  /// others, or a default record when nothing could be; `damage` then says what was lost. A record
  /// with a `Repair` gets to mend what the text left inconsistent, and is told the fields that
  /// started afresh when its `Repair` asks for them.
  static std::shared_ptr<T> ToData(std::string_view text,
                                   std::optional<std::string>* damage = nullptr) {
    auto record = std::make_shared<T>();
    std::vector<std::string> damagedFields;
    try {
      FromJsonSalvaging(Json::Parse(text), *record, damagedFields);
    } catch (const Error& error) {
      if (damage) *damage = fmt::format("which could not be read: {}", error.what());
      return std::make_shared<T>();
    }
    if (damage && !damagedFields.empty()) *damage = DescribeDamagedFields(damagedFields);
    if constexpr (requires { record->Repair(damagedFields); }) {
      record->Repair(damagedFields);
    } else if constexpr (requires { record->Repair(); }) {
      record->Repair();
    }
    return record;
  }
};

/// One save file in memory. On disk each record is its key, `KVP_SPLIT`, its text and `SAVE_SPLIT`,
/// in UTF-8 with nothing around them. Records stay text until they are asked for, so one that this
/// build does not know survives every write.
class SaveFileCollection {
 public:
  static constexpr std::string_view KVP_SPLIT = "\u2397";
  static constexpr std::string_view SAVE_SPLIT = "\u2398";

  const std::string groupId;
  /// The file holds something that could not be read, which a write would destroy.
  bool isWriteProtected = false;
  /// What reading the file lost and nobody was told yet: dropped pieces, and records whose text
  /// turned out damaged when they were restored.
  std::vector<std::string> losses;
  /// A record came out of its text otherwise than it went in, mended or started afresh: the file
  /// is to be written again, so that the next start finds it sound.
  bool isMendedByReading = false;
  /// The file as it was read, while a copy of it may still be wanted.
  std::string readBytes;
  /// Where the file lives, once a manager has placed it: worked out once, since a game saves again
  /// and again.
  std::string path;

  explicit SaveFileCollection(std::string groupId) : groupId(std::move(groupId)) {}

  /// Drops the pieces whose framing is damaged, and all but the first record of a key, noting each
  /// in `losses`. A last record that lacks its end mark is kept: it may yet read whole. A
  /// byte-order mark at the start of a record is skipped, as at the start of the file.
  void LoadFromFile(std::string_view text);
  /// The held records in the order in which they came, then the unread ones as they were, into
  /// `text`, which is emptied first and keeps its room for the next write.
  void SaveToFile(std::string& text) const;

  void Store(const std::string& key, std::shared_ptr<BaseSaveFile> holder);
  /// The holder of the key, or null: an unread record has none.
  std::shared_ptr<BaseSaveFile> FindHeld(const std::string& key) const;
  /// The holder of the key, or else `fresh`: filled and kept if the file has the key, and untouched
  /// if it has not. A record whose text is damaged is noted in `losses`, and one that does not read
  /// back as its text sets `isMendedByReading`.
  std::shared_ptr<BaseSaveFile> Restore(const std::string& key,
                                        std::shared_ptr<BaseSaveFile> fresh);

 private:
  struct HeldRecord {
    std::string key;
    std::shared_ptr<BaseSaveFile> holder;
  };
  struct RawRecord {
    std::string key;
    std::string text;
  };

  std::vector<HeldRecord> Collection;
  std::vector<RawRecord> rawRecords;
};

}  // namespace vp::SaveLoad
