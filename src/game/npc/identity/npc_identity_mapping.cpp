/*
 * Finds the character that a dialogue clip belongs to. The clip id is cut at its underscores, the
 * character part loses its Roro mark, and the rest is looked up in a fixed table. A bare code can
 * be looked up without a clip id, and only that path falls back to lower case. A failed lookup
 * gives Unassigned.
 */
#include "game/npc/identity/npc_identity_mapping.h"

#include <utility>

#include "engine/scene/prelude.h"
#include "game/core/text/text_helpers.h"

namespace vp::NpcIdentityMapping {
namespace {

using enum NpcIdentity;

// Several codes may share an identity, as aco and ac1 to ac5 do. The search takes the first match,
// so a second entry with the same code would never be reached.
constexpr std::pair<std::string_view, NpcIdentity> kCodes[] = {
    {"prp", Daverud},
    {"hrn", Diravadi},
    {"hrb", RezovudovBoxer},
    {"hra", RezovudovASMR},
    {"btr", Zozivo},
    {"bsh", Vuzi},
    {"tc1", Tech1},
    {"tc2", Tech2},
    {"zor", Zor},
    {"cke", Razoze},
    {"mty", Zavod},
    {"mat", Matt},
    {"dwy", Derud},
    {"fnc", Fawncy},
    {"est", Vazer},
    {"lsr", Vurara},
    {"tna", Vude},
    {"dty", Davod},
    {"pnd", PandaCan},
    {"cbl", LastCroquetBall},
    {"rro", Roro},
    {"amt", Announcement},
    {"mry", Mary},
    {"drk", Derek},
    {"srz", Shirlz},
    {"ock", OtherRazoze},
    {"rne", Vodazo},
    {"mim", Veza},
    {"swd", Sweden},
    {"pps", Vivir},
    {"oar", Varidid},
    {"bro", PawnShopOwner},
    {"mad", Zodida},
    {"acl", HeadAcolyte},
    {"spd", VizaruPizzini},
    {"acl1", AngelicaAcolyte},
    {"btrvo", ZozivoVO},
    {"mdr", MuseumDirector},
    {"loo", Rededu},
    {"bnc", Bouncer},
    {"rec", Recorder},
    {"arc", Archie},
    {"frn", Vovo},
    {"key", Key},
    {"ham", Ham},
    {"wmp", WhimpleTemple},
    {"flo", Ruzadideve},
    {"ton", Toni},
    {"rav", Raven},
    {"wne", Wine},
    {"all", Alligator},
    {"rbt", Rabbit},
    {"elv", Elevator},
    {"bld", Building},
    {"fsh", Fishbowl},
    {"eye", Eyeball},
    {"pop", Popcorn},
    {"boe", BucketOfEyeballs},
    {"btm", ZozivoMaine},
    {"hrm", RezovudovMaine},
    {"mam", ZodidaMaine},
    {"mdk", MommaDuck},
    {"duk", Ducklings},
    {"bgl", Boogle},
    {"cmn", CorsetMoon},
    {"bug", Vavira},
    {"dk1", Duckling1},
    {"dk2", Duckling2},
    {"cwd", ArenaCrowd},
    {"gt1", gooThief1},
    {"gt2", gooThief2},
    {"gt3", gooThief3},
    {"mb1", ZodidaBouncer1},
    {"mb2", ZodidaBouncer2},
    {"giw", GloopInWaiting1},
    {"giw2", GloopInWaiting2},
    {"madASMR", ZodidaASMR},
    {"mud", MuseumDoor},
    {"aco", RldAcolyteMisc},
    {"ac1", RldAcolyteMisc},
    {"ac2", RldAcolyteMisc},
    {"ac3", RldAcolyteMisc},
    {"ac4", RldAcolyteMisc},
    {"ac5", RldAcolyteMisc},
    {"chn", Chanelyn},
    {"cht", Chet},
    {"irk", Dirk},
    {"sml", SizeMediumLatte},
    {"wys", VURIZID},
    {"fcIntercom", IntercomVidaziv},
    {"bp1", Booper1},
    {"bp2", Booper2},
    {"sta", StanTheSteak},
    {"hgv", Halvergrove},
    {"hmt", Hammertoe},
    {"ska", SketchArtist},
    {"smf", SketchMasterFlex},
    {"inn", TheInnocent},
    {"wfe", Wafer},
    {"bic", BinderClip},
    {"lbr", LightBulbReceptionist},
    {"odt", OfficeDeskToy},
    {"klx", BoxOfKleenex},
    {"qdy", Quesodilly},
    {"pot", Poetato},
    {"ssn", Susan},
    {"bst", Brastin},
};

// No code in the table ends in this capital letter, so removing it cannot damage a known code. A
// new code must keep to that.
constexpr char kRoroMark = 'E';

NpcIdentity Find(std::string_view code) {
  for (const auto& [key, identity] : kCodes) {
    // The whole code must match, so "acl1" does not stop at the entry for "acl".
    if (key == code) return identity;
  }
  return Unassigned;
}

/// Empty for an id with too few parts.
std::string_view GetCharacterPart(std::string_view clipId) {
  // CharacterId has the value 3, so three parts are dropped: "x_1_2_hrnE_hello" leaves
  // "hrnE_hello", and the return below cuts that to "hrnE".
  for (int part = 0; part < static_cast<int>(DialogClipNameParts::CharacterId); ++part) {
    const size_t separator = clipId.find('_');
    if (separator == std::string_view::npos) return {};
    clipId.remove_prefix(separator + 1);
  }
  // If no separator follows, find gives npos and substr takes the whole rest, so an id may end
  // with its character part.
  return clipId.substr(0, clipId.find('_'));
}

}  // namespace

bool TryGetIdentityFromString(std::string_view characterKey, NpcIdentity& identity) {
  identity = Find(characterKey);
  // The exact try comes first because some codes contain capitals: "madASMR" would be lost in
  // lower case, while "PRP" is found only through it. On failure the output is set to Unassigned.
  if (identity == Unassigned) identity = Find(ToLowerCase(characterKey));
  return identity != Unassigned;
}

NpcIdentity GetIdentityFromClipId(std::string_view clipId, std::string& characterCode) {
  // Each mark at the end is removed, so "hrnE" and "hrnEE" both give "hrn".
  std::string_view code = GetCharacterPart(clipId);
  while (code.ends_with(kRoroMark)) code.remove_suffix(1);
  // The caller gets the code even when it is unknown, and an empty one if the id has too few
  // parts.
  characterCode = code;
  return Find(characterCode);
}

NpcIdentity GetIdentityFromClipId(std::string_view clipId) {
  std::string characterCode;
  return GetIdentityFromClipId(clipId, characterCode);
}

// Looks only at the mark, so the answer can be true for a code that is not in the table.
bool IsRoroClip(std::string_view clipId) { return GetCharacterPart(clipId).ends_with(kRoroMark); }

}  // namespace vp::NpcIdentityMapping
