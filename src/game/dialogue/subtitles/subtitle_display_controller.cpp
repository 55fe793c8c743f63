/*
 * Stacks subtitle lines downward, times them out and scrolls the stack up as the oldest leaves,
 * with arrows towards the speakers. AddLine fills the shared lists and starts C_RunLines if it is
 * idle; that routine removes lines from the front and ends when none are left. Each shown line
 * counts once in its speaker's NumActiveLines, which decides when the arrow goes. Scrolling moves
 * _lineParent, fitting to the view moves _block, and SetRootOffset moves _displayRoot, so the
 * three movements do not overwrite each other.
 */
#include "game/dialogue/subtitles/subtitle_display_controller.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/pause/pause_state_helper.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {
namespace {

constexpr NpcIdentity _skippableCharacters[] = {NpcIdentity::Daverud, NpcIdentity::Diravadi,
                                                NpcIdentity::Vuzi, NpcIdentity::Zodida,
                                                NpcIdentity::Zozivo};
constexpr float kOffsetReturnSpeed = 0.5f;
constexpr float kOffsetArrival = 0.01f;
/// The share of the view's height and width that a desk's subtitles keep within.
constexpr float kShareOfTheView = 0.9f;

/// Of UTF-8 text.
float CountCharacters(std::string_view text) {
  // Continuation bytes have the form 10xxxxxx and are left out, so a two-byte letter counts once.
  const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
  return static_cast<float>(std::ranges::count_if(text, startsCharacter));
}

}  // namespace

VP_DESCRIBE(SubtitleDisplayController, Component) {
  VP_FIELDS(_template, _arrowTemplate, _displayRoot, _lineParent, _mapping, _baseLineLife,
            _additionalDelayPerChar, _maxLinesOnScreen, _padding, _moveUpDuration,
            _timeUntilNextCharacterTag, _baseTextRectWidth, _offsetSpeed);
  VP_OPERATIONS(ClearActiveDialog, SuppressCharacterName, UnSuppressCharacterName, SetRootOffset);
  VP_READOUT("lineCount", static_cast<int>(self._activeObjs.size()));
}

void SubtitleDisplayController::WhenWoken() {
  I = this;
  linePool = {_template, _lineParent, 1};
  arrowPool = {_arrowTemplate, _arrowTemplate->GetTransform()->GetParent(), 1};
  // The anchor is a child of the line parent, so it scrolls along with the lines and stays just
  // below the last one.
  _mostRecentLineAnchor = SceneObject::Create("NextLineAnchor", _lineParent)->GetTransform();
  lineParentStart = _lineParent->GetLocalPosition();
  _block = _lineParent->GetParent();
  _blockStart = _block->GetLocalPosition();
  // The template's width replaces any authored value.
  _baseTextRectWidth = _template->GetMaxWidth();
  pauseHelper = PauseStateHelper::Create([this](bool isPaused) { SetPauseState(isPaused); });
  VPChangeScenes::enterLoadingScreen.Add(*this, &SubtitleDisplayController::OnEnterLoadingScreen);
}

void SubtitleDisplayController::WhenDestroyed() {
  if (pauseHelper) pauseHelper->Dispose();
}

void SubtitleDisplayController::OnEnterLoadingScreen() {
  _isSkippingOtherRoomCharacters = false;
  ClearActiveDialog();
  SetRootOffset(Vec3::Zero(), kOffsetReturnSpeed);
  SetPauseState(false);
}

void SubtitleDisplayController::SetIsSkippingDistantRoommates(bool isSkipping) {
  if (I) I->_isSkippingOtherRoomCharacters = isSkipping;
}

void SubtitleDisplayController::SetPauseState(bool isPaused) {
  _isPaused = isPaused;
  _displayRoot->GetSceneObject()->SetActive(!isPaused);
}

bool SubtitleDisplayController::TryGetArrowTarget(NpcIdentity identity,
                                                  Ref<Transform>& target) const {
  Ref<VPNpc> npc;
  target = VPDirectory::GetReference(identity, npc) ? npc->GetTransform() : nullptr;
  return static_cast<bool>(target);
}

std::vector<std::string> SubtitleDisplayController::GetShownTexts() const {
  std::vector<std::string> texts;
  for (const auto shown : _activeObjs) texts.push_back(shown->GetText());
  return texts;
}

float SubtitleDisplayController::GetBlockHeight() const {
  // The result is negative for a stack that hangs down: an anchor at -30 after scrolling up by 10
  // gives -20. GetBlockCenter needs that sign, while GetBlockSize drops it.
  const float scrolled = _lineParent->GetLocalPosition().y - lineParentStart.y;
  return scrolled + _mostRecentLineAnchor->GetLocalPosition().y;
}

Vec3 SubtitleDisplayController::GetBlockCenter() const {
  return {0.0f, GetBlockHeight() * 0.5f, 0.0f};
}

Vec2 SubtitleDisplayController::GetBlockSize() const {
  return {_baseTextRectWidth, std::abs(GetBlockHeight())};
}

void SubtitleDisplayController::AfterFrame() {
  if (_isPaused) return;
  KeepWithinTheView();
  for (const auto arrow : _activeArrows) arrow->Tick(GetBlockCenter(), GetBlockSize());
}

void SubtitleDisplayController::KeepWithinTheView() {
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  if (!VPInput::instance.As<IVP2DInput>() || !camera || camera->isOrthographic) return;
  // The display faces along the view from the eye, so the block's distance ahead gives the half
  // height and half width of the view there, in the display's own units.
  const Vec3 start = _displayRoot->GetLocalPosition() + _blockStart;
  const float halfHeight = start.z * Math::Tan(camera->fieldOfView * 0.5f * Math::kDegToRad);
  const float halfWidth = halfHeight * camera->GetAspect();
  // A block level with the eye or behind it has no view to fit into.
  if (halfHeight <= 0.0f) return;
  // Lines stack downward from the block's top: the lowest stands this far below it.
  const float drop = -Math::Min(GetBlockHeight(), 0.0f);
  // Take a half height of 2 and a half width of 3. A block 6 wide may take 5.4, so the scale is
  // 0.9; a drop of 4.5 may take 3.6, which lowers it to 0.8.
  float scale = Math::Min(1.0f, kShareOfTheView * 2.0f * halfWidth / _baseTextRectWidth);
  if (drop > 0.0f) scale = Math::Min(scale, kShareOfTheView * 2.0f * halfHeight / drop);
  const float floor = -kShareOfTheView * halfHeight;
  // Continuing with start.y at -1, the scaled bottom is at -4.6 and the floor at -1.8, so the
  // block rises by 2.8. Both results build on _blockStart, not on the current position, so they do
  // not add up over the frames.
  const float raise = Math::Max(floor - (start.y - drop * scale), 0.0f);
  _block->SetLocalPosition(_blockStart + Vec3::Up() * raise);
  _block->SetLocalScale(Vec3::One() * scale);
}

bool SubtitleDisplayController::IsDistantRoommate(NpcIdentity identity) const {
  Ref<VPNpc> npc;
  if (std::ranges::count(_skippableCharacters, identity) == 0) return false;
  if (!VPDirectory::GetReference(identity, npc)) return false;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<VPRoom> playerRoom = rooms ? rooms->currentInsideRoom : nullptr;
  const Ref<VPRoom> speakerRoom = npc->GetCurrentRoom();
  // This also holds when neither is in a room. If only the player is in none, the speaker counts
  // as distant.
  if (playerRoom == speakerRoom) return false;
  return !playerRoom || std::ranges::count(playerRoom->NearbyRooms, speakerRoom) == 0;
}

void SubtitleDisplayController::AddLine(const SubtitleLine& line) {
  const NpcIdentity speaker = line.GetCharacterKey();
  // A skipped line leaves before any bookkeeping, so it neither counts as active nor delays the
  // next name tag.
  if (_isSkippingOtherRoomCharacters && IsDistantRoommate(speaker)) return;

  // The tag time lies far enough back for a first line to be named even at time 0: with an
  // interval of 5 it is -10, and 10 exceeds 5.
  const ActiveCharacter newcomer{0, -2.0f * _timeUntilNextCharacterTag, nullptr};
  ActiveCharacter& character = _activeCharacters.try_emplace(speaker, newcomer).first->second;
  ++character.NumActiveLines;
  const bool isNamed = Time::Now() - character.LastCharacterTagTime > _timeUntilNextCharacterTag &&
                       !_suppressedCharacterNames.contains(speaker);
  // Unnamed lines renew the time too, so the name returns only after a pause. With an interval of
  // 5, lines at 0, 4 and 8 show it once, and one at 14 shows it again.
  character.LastCharacterTagTime = Time::Now();

  const SubtitleMetaMapping::Mapping mapping = _mapping->GetMapping(speaker);
  GiveArrow(speaker, character, mapping.TextColor);

  const std::string text = line.GetLine(isNamed, mapping.CharacterName);
  const Ref<SubtitleDisplayObject> shown = linePool.GetInstance();
  _sdoCharacterMapping[shown] = speaker;
  _activeObjs.push_back(shown);
  // The life grows with the text as shown, name included: a base of 2 seconds and 0.05 per
  // character give 40 characters 4 seconds.
  shown->Populate(text, mapping.TextColor,
                  _baseLineLife + _additionalDelayPerChar * CountCharacters(text));

  const Vec3 anchor = _mostRecentLineAnchor->GetLocalPosition();
  shown->GetTransform()->SetLocalPosition(anchor);
  _mostRecentLineAnchor->SetLocalPosition(anchor + Vec3::Down() * (shown->GetHeight() + _padding));
  // One routine serves all lines; a second would age and scroll them twice.
  if (!lineRoutine.IsActive())
    lineRoutine = GlobalCoroutineContainer::AddThread(C_RunLines(), this);
}

void SubtitleDisplayController::GiveArrow(NpcIdentity identity, ActiveCharacter& character,
                                          Color color) {
  Ref<Transform> target;
  // A speaker has at most one arrow. If the directory does not know the speaker yet, the next line
  // tries again.
  if (character.ActiveArrow || !TryGetArrowTarget(identity, target)) return;
  character.ActiveArrow = arrowPool.GetInstance();
  character.ActiveArrow->Populate(target, color, GetBlockCenter(), GetBlockSize());
  _activeArrows.push_back(character.ActiveArrow);
}

Routine SubtitleDisplayController::C_RunLines() {
  while (!_activeObjs.empty()) {
    const bool hasAnyRunOut = TickLives();
    co_yield Wait::NextFrame();
    // Whichever line has run out, the oldest one leaves. A limit of 3 already removes it when the
    // third line is shown. The list cannot have emptied during the wait, because ClearActiveDialog
    // stops this routine. Lives do not tick during the scroll.
    if (hasAnyRunOut || std::ssize(_activeObjs) >= _maxLinesOnScreen) {
      co_yield C_ScrollUp(RemoveOldestLine() + _padding);
    }
  }
  RewindScroll();
  lineRoutine = nullptr;
}

bool SubtitleDisplayController::TickLives() {
  bool hasAnyRunOut = false;
  // The operator |= does not short-circuit, so every line ages even after one has run out.
  for (const auto shown : _activeObjs) hasAnyRunOut |= shown->TickLife();
  return hasAnyRunOut;
}

float SubtitleDisplayController::RemoveOldestLine() {
  const Ref<SubtitleDisplayObject> oldest = _activeObjs.at(0);
  _activeObjs.erase(_activeObjs.begin());
  ActiveCharacter& character = _activeCharacters.at(_sdoCharacterMapping.at(oldest));
  // The arrow goes with the speaker's last line, but the entry stays, because its tag time still
  // decides whether the next line is named.
  if (--character.NumActiveLines <= 0 && character.ActiveArrow) {
    std::erase(_activeArrows, character.ActiveArrow);
    arrowPool.Return(std::exchange(character.ActiveArrow, nullptr));
  }
  linePool.Return(oldest);
  return oldest->GetHeight();
}

Routine SubtitleDisplayController::C_ScrollUp(float distance) {
  const Vec3 from = _lineParent->GetLocalPosition();
  const Vec3 to = from + Vec3::Up() * distance;
  for (float timer = 0.0f; timer <= _moveUpDuration;) {
    timer += Time::Delta();
    // The last step lands exactly on the target, so no error builds up over many scrolls. A
    // duration of 0 goes straight there without dividing by it.
    _lineParent->SetLocalPosition(timer < _moveUpDuration ? Lerp(from, to, timer / _moveUpDuration)
                                                          : to);
    co_yield Wait::NextFrame();
  }
}

void SubtitleDisplayController::RewindScroll() {
  // Resetting both together puts the next line at the top; resetting one alone would shift the
  // stack.
  _lineParent->SetLocalPosition(lineParentStart);
  _mostRecentLineAnchor->SetLocalPosition(Vec3::Zero());
}

void SubtitleDisplayController::ClearActiveDialog() {
  for (const auto shown : std::exchange(_activeObjs, {})) linePool.Return(shown);
  for (const auto arrow : std::exchange(_activeArrows, {})) arrowPool.Return(arrow);
  // Stopped in mid-scroll, the routine cannot move the parent again after the rewind.
  std::exchange(lineRoutine, nullptr).StopIfActive();
  RewindScroll();
  // This also forgets the tag times, so speakers are named again at their next line, unless
  // suppressed.
  _activeCharacters.clear();
}

void SubtitleDisplayController::SetRootOffset(Vec3 offset, float speed) {
  // Two routines would pull the root towards different goals.
  offsetRoutine.StopIfActive();
  _offsetGoal = offset;
  _offsetSpeed = speed;
  offsetRoutine = GlobalCoroutineContainer::AddThread(C_MoveToOffset(), this);
}

Routine SubtitleDisplayController::C_MoveToOffset() {
  for (;;) {
    const Vec3 position = _displayRoot->GetLocalPosition();
    // Unscaled time keeps the move going when game time is slowed or stopped. A negative speed
    // counts as 0, so the root never moves away from its goal.
    const float step = std::max(Time::UnscaledDelta() * _offsetSpeed, 0.0f);
    _displayRoot->SetLocalPosition(MoveTowards(position, _offsetGoal, step));
    // This tests the position from before the step, so the routine usually ends a frame after
    // arriving.
    if (Distance(position, _offsetGoal) <= kOffsetArrival) co_return;
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
