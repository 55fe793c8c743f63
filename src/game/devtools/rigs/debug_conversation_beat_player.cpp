#include "game/devtools/rigs/debug_conversation_beat_player.h"

#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(DebugConversationBeatPlayer, Component) {
  VP_FIELDS(beatData, playOnStart, statusText);
  VP_OPERATIONS(PlayConversation);
}

namespace {

// The stand-ins' layer.
constexpr int kStandInLayer = 9;

}  // namespace

void DebugConversationBeatPlayer::WhenStarted() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  const Ref<Transform> parent = player ? player->GetTransform() : GetTransform();
  for (const EnumTable::Entry& entry : DescribedEnum(NpcIdentity{}).GetEntries()) {
    const auto identity = static_cast<NpcIdentity>(entry.value);
    allIdents.push_back(identity);
    Ref<VPNpc> existing;
    if (VPDirectory::GetReference(identity, existing) && existing) existing->DeregisterIdent();
    const Ref<SceneObject> holder = SceneObject::Create(fmt::format("{} NPC", entry.name), parent);
    // The object stays inactive until its dialogue source and identity are set, so the NPC does
    // not become active half filled in.
    holder->SetActive(false);
    holder->SetLayer(kStandInLayer);
    const Ref<VPNpc> npc = holder->AddComponent<VPNpc>();
    npc->dialogueSource = holder->AddComponent<VPDialogueSource>();
    npc->identity = identity;
    holder->SetActive(true);
    npc->RegisterIdent(false);
    spawnedNpcs.push_back(npc);
  }
  if (playOnStart) PlayConversation();
}

void DebugConversationBeatPlayer::PlayConversation() {
  for (const Ref<VPNpc> npc : spawnedNpcs) {
    if (npc) npc->RegisterIdent(false);
  }
  // The previous run is stopped before activeBeat is replaced, because its handle is lost after
  // that.
  if (activeBeat && activeBeat->IsActive()) activeBeat->Stop();
  activeBeat = beatData->Play(GetPlayerComponent(), nullptr, false, false);
  // Notes belong to one run; those of a run cut short here are dropped without being logged.
  keyboardNoteStamps.clear();
}

Ref<Component> DebugConversationBeatPlayer::GetPlayerComponent() const {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player ? Ref<Component>(player) : Ref<Component>(this);
}

void DebugConversationBeatPlayer::EveryFrame() {
  if (statusText) statusText->SetText(StatusText());
  if (activeBeat && activeBeat->IsPlaying()) {
    // D is tested first, so pressing both keys in one frame records only the D note.
    if (Input::WasKeyPressed(Key::D)) {
      keyboardNoteStamps.push_back(Keystamp("LOOSEN"));
    } else if (Input::WasKeyPressed(Key::F)) {
      keyboardNoteStamps.push_back(Keystamp("TIGHTEN"));
    }
  }
  // Clearing the list after logging is what keeps a beat that stays Finished from printing its
  // notes again on the next frame.
  if (activeBeat &&
      activeBeat->playbackState == VPConversationBeatInstance::PlaybackState::Finished &&
      !keyboardNoteStamps.empty()) {
    std::string stamps;
    // The line break goes before every note but the first, so the text has none at either end.
    for (const std::string& stamp : keyboardNoteStamps)
      stamps += (stamps.empty() ? "" : "\n") + stamp;
    Log::Info("Tweak Keystamps:\n{}", stamps);
    keyboardNoteStamps.clear();
  }
}

std::string DebugConversationBeatPlayer::StatusText() const {
  if (!activeBeat || !activeBeat->IsPlaying()) return "[Not Playing]";
  std::string text = "\nBeat Information:\n" + activeBeat->data->GetName();
  text += fmt::format("\nt = {0:.2f}/{1:.2f}", activeBeat->playbackProgress,
                      activeBeat->data->totalDuration);
  bool anyLine = false;
  for (const DialogueInstancePtr& line : activeBeat->activeDialogue) {
    if (!line || !line->IsPlayingClip()) continue;
    anyLine = true;
    const Ref<AudioClip> clip = line->data->GetClip();
    text += fmt::format("\n{0}: {1:.2f}/{2:.2f}", clip ? clip->GetName() : line->data->GetName(),
                        line->GetPlaybackTime(), clip ? clip->GetLength() : 0.0f);
  }
  // The beat is playing but no line has a clip running, as in a pause between two lines.
  if (!anyLine) text += "\n[PADDING]";
  return text;
}

// Needs an active beat, which EveryFrame checks before calling. At 3.2 s into the beat, with clip
// Hello 1.5 s into its 2 s, the prefix LOOSEN gives "LOOSEN: 3.20 (Hello: 1.50/2.00,)". Several
// lines playing at once are all listed, and a line without a clip appears under its data's name
// with length 0.00.
std::string DebugConversationBeatPlayer::Keystamp(const char* prefix) const {
  std::string lines;
  for (const DialogueInstancePtr& line : activeBeat->activeDialogue) {
    if (!line || !line->IsPlayingClip()) continue;
    const Ref<AudioClip> clip = line->data->GetClip();
    lines += fmt::format("{0}: {1:.2f}/{2:.2f},", clip ? clip->GetName() : line->data->GetName(),
                         line->GetPlaybackTime(), clip ? clip->GetLength() : 0.0f);
  }
  return fmt::format("{0}: {1:.2f} ({2})", prefix, activeBeat->playbackProgress, lines);
}

}  // namespace vp
