/*
 * Plays the lines of a bark container one at a time and remembers how far it has got. An attempt
 * first chooses a line without counting it, then hands it to the speaker's dialogue source, and
 * then commits it, which advances the progress, joins the level's reset list and writes the save
 * as the container's settings ask. A group keeps one such instance per container, and the hurry-up
 * routine repeats barks on a timer with an instance of its own.
 */
#include "game/dialogue/barks/vp_bark_container.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/shell/save/records/dialogue_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

using FireMode = VPBarkContainer::FireMode;

/// Passes a level's reset on to a bark instance, and is destroyed with it.
class BarkResetEntry final : public Asset, public IResettable {
 public:
  bool ResetIgnoresCheckpoints() const override {
    const BarkInstancePtr barks = instance.lock();
    return barks && barks->ResetIgnoresCheckpoints();
  }
  void DoReset() override {
    if (const BarkInstancePtr barks = instance.lock()) barks->DoReset();
  }

  // Weak, because the bark instance destroys this entry in its destructor; a shared pointer would
  // keep the instance alive for as long as the entry exists.
  std::weak_ptr<VPBarkContainerInstance> instance;
};

VP_DESCRIBE(VPBarkContainer, Asset) {
  VP_FIELDS(fireMode, shouldLoop, dialogue, useSaveLoad, orderedLoopSkipCount, ResetWithPlayerDeath,
            ResetIgnoresCheckpoints);
}

VP_DESCRIBE(VPBarkContainerInstance) { VP_FIELDS(data); }

BarkInstancePtr VPBarkContainer::MakeInstance() {
  // Each call gives separate progress, so two holders of one container do not advance each other.
  return MakePooledShared<VPBarkContainerInstance>(this);
}

std::vector<std::string> VPBarkContainer::GetDialogKeys() const {
  std::vector<std::string> keys;
  for (const auto line : dialogue) VPDialogueDataExtensions::AppendDialogKeys(line, keys);
  return keys;
}

VPBarkContainerInstance::VPBarkContainerInstance(Ref<VPBarkContainer> data)
    : data(data), randomPlayedFlags(data->dialogue.size()) {
  // The flags must have their size by now, because restoring them fills only the elements that
  // exist.
  if (data->useSaveLoad) VPGameData::DIALOGUE->RestoreBarkContainerState(*this);
}

VPBarkContainerInstance::~VPBarkContainerInstance() {
  if (resetEntry) Destroy(resetEntry);
}

bool VPBarkContainerInstance::IsPlaying() const {
  return (activeInterruptData && activeInterruptData->IsPlayingOrScheduled()) ||
         (activeDgInstance && activeDgInstance->IsPlayingOrInterrupted());
}

// Picks a line and finds its speaker without marking the line as played. That is left to
// `CommitPlayedClipIndex`, so an attempt that fails here uses up no line.
std::optional<VPBarkContainerInstance::Choice> VPBarkContainerInstance::ChooseLine(
    bool skipIfBusy) {
  if (isFinished || IsPlaying()) return std::nullopt;
  const int index = TryGetNextClipIndex();
  // Also stops an ordered container restored at its end: `orderedIndex` then equals the line
  // count, while `isFinished` is still false.
  if (index < 0 || index >= std::ssize(data->dialogue)) return std::nullopt;

  const Ref<VPDialogueData> line = data->dialogue[index];
  const auto source = VPDialogueSource::OfCharacter(line->character);
  if (!source) {
    Log::Error("{0} failed to get npc {1} for clip {2}", data->GetName(), line->character,
               line->GetName());
    return std::nullopt;
  }
  if (skipIfBusy && source->IsPlaying()) return std::nullopt;
  return Choice{index, line, source};
}

InterruptDataPtr VPBarkContainerInstance::TryInterrupt(bool force, bool skipIfBusy,
                                                       bool killAfterInterrupt) {
  const auto choice = ChooseLine(skipIfBusy);
  if (!choice) return nullptr;
  activeInterruptData = choice->source->TryInterruptWith(choice->line, force, killAfterInterrupt);
  // Only an accepted interrupt counts as played.
  if (activeInterruptData) CommitPlayedClipIndex(choice->index);
  return activeInterruptData;
}

DialogueInstancePtr VPBarkContainerInstance::PlayAndClearQueue(bool skipIfBusy) {
  const auto choice = ChooseLine(skipIfBusy);
  if (!choice) return nullptr;
  activeDgInstance = choice->source->PlayDialogueImmediately(choice->line, nullptr, true);
  CommitPlayedClipIndex(choice->index);
  return activeDgInstance;
}

void VPBarkContainerInstance::Stop() {
  if (activeInterruptData && activeInterruptData->IsPlayingOrScheduled()) {
    activeInterruptData->playbackInstance->Stop();
  }
}

int VPBarkContainerInstance::TryGetNextClipIndex() {
  if (data->dialogue.empty()) return -1;
  switch (data->fireMode) {
    case FireMode::Ordered:
      return orderedIndex;
    case FireMode::Random:
      return DrawUnplayedIndex();
  }
  Fail("The fireMode of {} is out of range", data->GetName());
}

int VPBarkContainerInstance::DrawUnplayedIndex() {
  const size_t count = data->dialogue.size();
  // An instance that content created starts with no flags at all, so they are brought to the
  // number of lines first.
  randomPlayedFlags.resize(count);
  // All are marked after a reload of a finished container, and in a loop of one line.
  if (std::ranges::count(randomPlayedFlags, false) == 0) {
    if (!data->shouldLoop) return -1;
    randomPlayedFlags.assign(count, false);
  }
  if (count == 1) return 0;
  // Drawing again until a free line turns up gives each unplayed line the same chance. It ends
  // because at least one flag is false here.
  int index = Random::Index(count);
  while (randomPlayedFlags[index]) index = Random::Index(count);
  return index;
}

// Progress moves first and the save comes last, so that what is written already includes the line
// just played.
void VPBarkContainerInstance::CommitPlayedClipIndex(int playedIndex) {
  if (data->fireMode == FireMode::Random) CommitRandom(playedIndex);
  if (data->fireMode == FireMode::Ordered) CommitOrdered();
  if (data->ResetWithPlayerDeath) JoinResetList();
  if (data->useSaveLoad) VPGameData::DIALOGUE->SaveBarkContainerState(*this);
}

void VPBarkContainerInstance::CommitRandom(int playedIndex) {
  randomPlayedFlags.resize(data->dialogue.size());
  randomPlayedFlags.at(playedIndex) = true;
  if (std::ranges::count(randomPlayedFlags, false) > 0) return;
  if (data->shouldLoop) {
    // The line just played cannot open the next cycle.
    randomPlayedFlags.assign(randomPlayedFlags.size(), false);
    randomPlayedFlags[playedIndex] = true;
  } else {
    isFinished = true;
  }
}

void VPBarkContainerInstance::CommitOrdered() {
  const int count = static_cast<int>(data->dialogue.size());
  if (++orderedIndex < count) return;
  if (data->shouldLoop) {
    // Four lines with a skip count of 1 play 0, 1, 2, 3, 1, 2, 3. The cap keeps a skip count past
    // the end on the last line.
    orderedIndex = std::min(data->orderedLoopSkipCount, count - 1);
  } else {
    isFinished = true;
  }
}

// Runs on each commit but makes the entry once. `weak_from_this` needs a `shared_ptr` to own this
// instance; otherwise the entry would hold nothing and its reset would do nothing.
void VPBarkContainerInstance::JoinResetList() {
  if (!resetEntry) {
    const auto entry = Create<BarkResetEntry>();
    entry->SetName(data->GetName());
    entry->instance = weak_from_this();
    resetEntry = entry;
  }
  VPSceneManager::AddResettable(resetEntry);
  needsReset = true;
}

void VPBarkContainerInstance::RestoreRandomFlagsFromSave(uint64_t savedFlags) {
  for (size_t i = 0; i < randomPlayedFlags.size(); ++i) {
    randomPlayedFlags[i] = ((savedFlags >> (i % 64)) & 1) != 0;
  }
}

// Resets progress only. A bark under way goes on, and `IsPlaying` still holds back the next one
// until it ends.
void VPBarkContainerInstance::DoReset() {
  orderedIndex = 0;
  randomPlayedFlags.assign(randomPlayedFlags.size(), false);
  isFinished = false;
  needsReset = false;
}

void VPBarkContainerInstanceGroup::Reserve(size_t containerCount) {
  datasToInstances.reserve(containerCount);
  datas.reserve(containerCount);
}

BarkInstancePtr VPBarkContainerInstanceGroup::PreloadBarkInstance(Ref<VPBarkContainer> container) {
  const BarkInstancePtr instance = container->MakeInstance();
  // The map and the list are filled together, which lets the loops below use `at` for each listed
  // container.
  datasToInstances[container] = instance;
  datas.push_back(container);
  return instance;
}

BarkInstancePtr VPBarkContainerInstanceGroup::InstanceOf(Ref<VPBarkContainer> container) {
  const auto found = datasToInstances.find(container);
  return found != datasToInstances.end() ? found->second : PreloadBarkInstance(container);
}

InterruptDataPtr VPBarkContainerInstanceGroup::TryInterrupt(Ref<VPBarkContainer> container,
                                                            bool force, bool skipIfBusy,
                                                            bool killAfterInterrupt) {
  return InstanceOf(container)->TryInterrupt(force, skipIfBusy, killAfterInterrupt);
}

DialogueInstancePtr VPBarkContainerInstanceGroup::PlayImmediately(Ref<VPBarkContainer> container,
                                                                  bool skipIfBusy) {
  return InstanceOf(container)->PlayAndClearQueue(skipIfBusy);
}

bool VPBarkContainerInstanceGroup::IsAnyPlaying() const {
  return std::ranges::any_of(
      datas, [this](auto container) { return datasToInstances.at(container)->IsPlaying(); });
}

void VPBarkContainerInstanceGroup::StopAll() {
  // Walks a copy, so a container added while a bark is being stopped cannot invalidate the loop.
  for (const auto container : std::vector(datas)) datasToInstances.at(container)->Stop();
}

void VPBarkContainerInstanceGroup::DoReset() {
  for (const auto container : datas) datasToInstances.at(container)->DoReset();
}

Routine VPBarkExtensions::C_HurryUpSegment(Ref<VPBarkContainer> barks, Vec2 durationBetweenRange,
                                           std::function<bool()> hurryUpsComplete,
                                           float initialHurryUpDelay) {
  const BarkInstancePtr instance = barks->MakeInstance();
  // The extra delay applies once: an interval of 5 and a delay of 2 give the first bark after 7
  // seconds of silence, later ones after 5.
  float timer = Random::Range(durationBetweenRange.x, durationBetweenRange.y) + initialHurryUpDelay;
  while (!hurryUpsComplete()) {
    // The order of the test matters: time is taken off only while this instance is silent.
    if (!instance->IsPlaying() && (timer -= Time::Delta()) <= 0.0f) {
      // Restarted before the attempt, so a bark skipped because the speaker is busy waits a whole
      // new interval.
      timer = Random::Range(durationBetweenRange.x, durationBetweenRange.y);
      instance->TryInterrupt(false, true, false);
    }
    co_yield Wait::NextFrame();
  }
  instance->Stop();
}

Routine VPBarkExtensions::C_HurryUpSegment(Ref<VPBarkContainer> barks, float durationBetween,
                                           std::function<bool()> hurryUpsComplete,
                                           float initialHurryUpDelay) {
  return C_HurryUpSegment(barks, Vec2(durationBetween, durationBetween),
                          std::move(hurryUpsComplete), initialHurryUpDelay);
}

}  // namespace vp
