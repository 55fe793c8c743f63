#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/shell/save/records/plaza_save_data.h"

namespace vp {

class AoANewSequence;
class NewRazozeConversationSequence;
class PlazaMainLoopingManager;
class Razoze;
class RazozeIntroSequence;
class RazozeSequence;
class SurveyMenuSequence;
class TutorialWaypoint;
class VPBarkContainer;
class VPMusicEvent;
class VPRoom;
class VPSpawnPoint;
class VudeSequence;

/// The opening plaza's progress controller. It restores the plaza from its save, reminds the player
/// through Razoze of what is left to do, owns the plaza's music, and ends the plaza once croquet
/// and the dating show are both done. It also keeps track of Razoze's small conversations, so that
/// bigger beats can stop them.
class TutorialController final : public Component {
 public:
  static inline Ref<TutorialController> instance;

  Ref<VPMusicEvent> defaultPlazaMusic;
  Ref<SceneObject> AoAObject;
  Ref<AoANewSequence> aoaSequence;
  Ref<Transform> spawnOutsideGate;
  Ref<VPSpawnPoint> surveySpawn;
  Ref<VPSpawnPoint> introSequenceSpawn;
  Ref<VPSpawnPoint> croquetSpawn;
  Ref<VPSpawnPoint> tinasSpawn;
  Ref<VPSpawnPoint> aoaSpawn;
  Ref<Razoze> razoze;
  Ref<SceneObject> wholeRazoze;
  /// Stands in as the outside room while the survey and the first upload play.
  Ref<VPRoom> uploadRoom;
  Ref<VPBarkContainer> croquetRemindersBark;
  Ref<VPBarkContainer> dateReminderBark;
  float secondsBetweenReminders = 120.0f;

  std::vector<Ref<TutorialWaypoint>> waypoints;
  std::vector<Ref<TutorialWaypoint>> keyPoints;
  /// Every small conversation on its object and below, in hierarchy order.
  std::vector<Ref<NewRazozeConversationSequence>> smallRazozeConversation;
  /// Seconds of Razoze's idle time since the last reminder.
  float timer = 0.0f;
  bool finishedAllSequences = false;

  Ref<SurveyMenuSequence> surveyUpload;
  Ref<RazozeIntroSequence> intro;
  /// Optional: the plaza's looping conversations.
  Ref<PlazaMainLoopingManager> loopingSequences;
  Ref<RazozeSequence> GetCroquet() const { return croquet; }
  Ref<VudeSequence> GetDating() const { return dating; }

  /// Restores the plaza from its record, as the plaza's save manager loads it.
  void LoadFromSave(const PlazaMainSaveData& saveData);
  /// The first small conversation that is playing or paused; none when none is.
  Ref<NewRazozeConversationSequence> currSmallConvoActive() const;
  /// Aborts every small conversation that is playing or paused, and stops Razoze's line.
  void AbortAllSmallConvo();
  void ChangeToUploadRoomOverride(bool isUpload);
  /// Plays that music, or the plaza's own with none. Once both big beats are done the plaza falls
  /// silent instead.
  void SetPlazaMusicOverride(Ref<VPMusicEvent> musicOverride);
  /// Ignores a waypoint that is not listed.
  void RemoveWaypoint(Ref<TutorialWaypoint> waypoint);

  Routine DelayLoad(PlazaMainSaveData saveData);
  Routine DelayUpload(float seconds);
  Routine DelayIntro(float seconds);

 private:
  VP_DESCRIBED(TutorialController);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  bool BothBeatsFinished() const;
  void PlayReminder(Ref<VPBarkContainer> bark);
  void StartLimboTimeline();

  Ref<RazozeSequence> croquet;
  Ref<VudeSequence> dating;
};

}  // namespace vp
