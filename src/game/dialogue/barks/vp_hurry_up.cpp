/*
 * Speaks reminder lines one at a time as a clock of waiting time passes them. The asset holds the
 * list, an instance holds the clock and a flag for each line, and a group finds or makes the
 * instance of a unit and forwards calls to it. Tick and PlayNext both take the first unspoken line
 * in list order and pass it to FireClip, which marks it before a source is asked to speak it.
 */
#include "game/dialogue/barks/vp_hurry_up.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

constexpr float kJustPastDue = 0.0001f;  // seconds

}  // namespace

VP_DESCRIBE(VPHurryUpDialogueUnit::HurryUpDialogue) { VP_FIELDS(time, _dialogueClip); }

VP_DESCRIBE(VPHurryUpDialogueUnit, Asset) { VP_FIELDS(_hurryUps); }

HurryUpInstancePtr VPHurryUpDialogueUnit::MakeInstance() {
  return std::make_shared<VPHurryUpInstance>(this);
}

std::vector<std::string> VPHurryUpDialogueUnit::GetDialogKeys() const {
  std::vector<std::string> keys;
  for (const HurryUpDialogue& entry : _hurryUps) {
    VPDialogueDataExtensions::AppendDialogKeys(entry._dialogueClip, keys);
  }
  return keys;
}

// The flags match the list as it is now, index for index. Lines added to the asset later are not
// seen by this instance.
VPHurryUpInstance::VPHurryUpInstance(Ref<VPHurryUpDialogueUnit> data)
    : data(data), firedFlags(data->_hurryUps.size()) {}

void VPHurryUpInstance::Tick(float deltaTime, Ref<VPDialogueSource> dialogueSource) {
  // The clock stops during speech, so a line's length does not eat into the next wait. With times
  // 5 and 8 and a first line of 4 seconds, the second comes 3 seconds after the first ends.
  if (hasFiredOnce && activeInterrupt && activeInterrupt->IsPlaying()) return;
  timer += deltaTime;
  for (size_t i = 0; i < firedFlags.size(); ++i) {
    if (!firedFlags[i] && data->_hurryUps.at(i).time <= timer) {
      FireClip(i, dialogueSource);
      return;
    }
  }
}

bool VPHurryUpInstance::PlayNext(Ref<VPDialogueSource> dialogueSource) {
  const size_t next = std::ranges::find(firedFlags, false) - firedFlags.begin();
  if (next == firedFlags.size()) return false;
  // Moves the clock to where the wait would have ended, so later lines keep their spacing. With
  // times 10 and 25, a call at 4 sets it to 10.0001, and the second line is still about 15 seconds
  // away.
  timer = data->_hurryUps.at(next).time + kJustPastDue;
  return FireClip(next, dialogueSource);
}

bool VPHurryUpInstance::FireClip(size_t index, Ref<VPDialogueSource> dialogueSource) {
  firedFlags[index] = true;
  hasFiredOnce = true;
  const Ref<VPDialogueData> line = data->_hurryUps.at(index)._dialogueClip;
  if (!dialogueSource) dialogueSource = VPDialogueSource::OfCharacter(line->character);
  if (!dialogueSource) return false;
  activeInterrupt = dialogueSource->TryInterruptWith(line);
  return activeInterrupt != nullptr;
}

bool VPHurryUpInstance::IsFinished() const {
  if (activeInterrupt && activeInterrupt->IsPlayingOrScheduled()) return false;
  return std::ranges::count(firedFlags, false) == 0;
}

// Forgets the line being spoken but does not stop it.
void VPHurryUpInstance::Reset() {
  hasFiredOnce = false;
  timer = 0.0f;
  activeInterrupt = nullptr;
  firedFlags.assign(firedFlags.size(), false);
}

// The instance must be owned by a shared pointer, as one from MakeInstance is, or shared_from_this
// throws.
void VPHurryUpInstance::AttachToDialogueSource(Ref<VPDialogueSource> source) {
  source->AttachHurryUpContainer(shared_from_this());
}

void VPHurryUpInstance::DetachFromDialogueSource(Ref<VPDialogueSource> source) {
  source->DetachHurryUpContainer(shared_from_this());
}

std::string VPHurryUpInstance::ToString() const {
  return "Hurryup Instance " + ZoExtensions::GetNameSafe(data);
}

HurryUpInstancePtr VPHurryUpInstanceGroup::PreloadInstance(Unit unit) {
  const HurryUpInstancePtr instance = unit->MakeInstance();
  _datasToInstances[unit] = instance;
  _datas.push_back(unit);
  return instance;
}

HurryUpInstancePtr VPHurryUpInstanceGroup::InstanceOf(Unit unit) {
  const auto found = _datasToInstances.find(unit);
  return found != _datasToInstances.end() ? found->second : PreloadInstance(unit);
}

void VPHurryUpInstanceGroup::Tick(Unit unit, float deltaTime,
                                  Ref<VPDialogueSource> dialogueSource) {
  InstanceOf(unit)->Tick(deltaTime, dialogueSource);
}

bool VPHurryUpInstanceGroup::PlayNext(Unit unit, Ref<VPDialogueSource> dialogueSource) {
  return InstanceOf(unit)->PlayNext(dialogueSource);
}

void VPHurryUpInstanceGroup::AttachToDialogueSource(Unit unit, Ref<VPDialogueSource> source) {
  InstanceOf(unit)->AttachToDialogueSource(source);
}

void VPHurryUpInstanceGroup::DetachFromDialogueSource(Unit unit, Ref<VPDialogueSource> source) {
  InstanceOf(unit)->DetachFromDialogueSource(source);
}

}  // namespace vp
