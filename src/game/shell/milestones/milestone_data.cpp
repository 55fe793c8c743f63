/*
 * Holds the lookup and ordering rules for the authored milestone and chapter lists. Refresh
 * rebuilds the milestone list from the enum, while the chapter methods find an entry by its title
 * and compare two entries for sorting. Names prefer a localized text and fall back to a plain one.
 */
#include "game/shell/milestones/milestone_data.h"

#include <algorithm>
#include <charconv>

#include "engine/content/describe.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/shell/milestones/milestone_promise.h"

namespace vp {
namespace {

// Accepts a text only if all of it is a number that fits an int: "12" gives 12, while "12a", ""
// and " 12" give nothing.
std::optional<int> ParseInteger(std::string_view text) {
  int value = 0;
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

}  // namespace

VP_DESCRIBE(MilestoneData) {
  VP_FIELDS(MilestoneKey, LocalizedStringAsset, RootScene, Promises, LoadingSpacePreset);
}

std::string MilestoneData::GetLocalizedName() const {
  return LocalizedStringAsset ? LocalizedStringAsset->GetLocalizedString() : EnumName(MilestoneKey);
}

VP_DESCRIBE(MilestoneDataObject, Asset) {
  VP_FIELDS(Datas);
  VP_OPERATIONS(Refresh);
}

void MilestoneDataObject::Refresh() {
  std::vector<std::shared_ptr<MilestoneData>> ordered;
  for (VPMilestone key : EnumValues<VPMilestone>()) {
    if (!VPMilestoneExtentions::IsStoryMilestone(key)) continue;
    // Searches the old list, which stays whole until the end. Kept entries are shared, not copied,
    // so their content survives; later duplicates and entries for other keys are left out.
    const auto existing = std::ranges::find_if(
        Datas, [key](const auto& data) { return data && data->MilestoneKey == key; });
    ordered.push_back(existing != Datas.end() ? *existing : std::make_shared<MilestoneData>());
    // Needed for a blank entry, whose key would otherwise be START.
    ordered.back()->MilestoneKey = key;
  }
  Datas = std::move(ordered);
}

VP_DESCRIBE(ChapterInformationObject::ChapterInformation) {
  VP_FIELDS(ChapterIndex, ChapterTitle, LocalizedTitle, UnlockedFromStart, UnlockedAtMilestone,
            Milestone, SetPreviousMilestone, PreviousMilestone, AdditionalCommands);
}

std::string ChapterInformationObject::ChapterInformation::GetChapterTitle() const {
  return LocalizedTitle ? LocalizedTitle->GetLocalizedString() : ChapterTitle;
}

VP_DESCRIBE(ChapterInformationObject, Asset) { VP_FIELDS(ChapterInformations); }

ChapterInformationObject::Chapter ChapterInformationObject::GetChapterInfo(
    std::string_view chapterName) const {
  for (const Chapter& chapter : ChapterInformations) {
    // Compares the authored title, not the localized one, so the result does not depend on the
    // language.
    if (chapter && chapter->ChapterTitle == chapterName) return chapter;
  }
  return nullptr;
}

int ChapterInformationObject::Sort(const Chapter& a, const Chapter& b) {
  if (a == b) return 0;
  if (!a || !b) return a ? 1 : -1;
  const std::optional<int> numberA = ParseInteger(a->ChapterIndex);
  const std::optional<int> numberB = ParseInteger(b->ChapterIndex);
  // By value, "2" comes before "10", which a comparison of texts would reverse. Comparing instead
  // of subtracting cannot overflow.
  if (numberA && numberB) return (*numberA > *numberB) - (*numberA < *numberB);
  if (numberA || numberB) return numberA ? -1 : 1;
  const int byIndex = a->ChapterIndex.compare(b->ChapterIndex);
  return byIndex != 0 ? byIndex : a->ChapterTitle.compare(b->ChapterTitle);
}

}  // namespace vp
