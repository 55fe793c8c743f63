/*
 * Turns UTF-8 text with optional tags into a run of styled characters in a single pass, without
 * building a tree. At each position `PeekTag` looks for a bracketed word and `OpenTags` tries to
 * apply it; what it refuses is decoded as ordinary text, apart from the line break tag, which
 * becomes a character. Each character is passed on with the looks open at that point and the range
 * of bytes it came from.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

namespace vp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// In bytes, with both brackets counted, which leaves 30 for the text between them.
constexpr size_t kMaxTagLength = 32;

constexpr std::pair<std::string_view, FontStyle> kStyleTags[] = {{"b", FontStyle::Bold},
                                                                 {"i", FontStyle::Italic},
                                                                 {"u", FontStyle::Underline},
                                                                 {"s", FontStyle::Strikethrough}};

constexpr std::pair<std::string_view, Color> kColorNames[] = {
    {"black", Color::Black()},      {"white", Color::White()},    {"grey", Color::Gray()},
    {"red", Color::Red()},          {"green", Color::Green()},    {"blue", Color::Blue()},
    {"yellow", Color::Yellow()},    {"cyan", Color::Cyan()},      {"magenta", Color::Magenta()},
    {"orange", {1.0f, 0.5f, 0.0f}}, {"teal", {0.0f, 0.5f, 0.5f}}, {"purple", {0.5f, 0.0f, 0.5f}}};

/// Reads the character at `position` and moves past it.
char32_t Decode(std::string_view text, size_t& position) {
  const auto lead = static_cast<uint8_t>(text[position++]);
  if (lead < 0x80) return lead;
  // Bytes from 0x80 to 0xBF can only continue a character, 0xC0 and 0xC1 would encode ASCII in two
  // bytes, and those above 0xF4 lie beyond the last code point.
  if (lead < 0xC2 || lead > 0xF4) return kReplacement;
  const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  // Keeps the payload bits of the lead: five, four or three of them for one, two or three
  // following bytes.
  char32_t code = lead & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    // The offending byte is not consumed, so it gets its own turn: E2 82 41 gives one U+FFFD and
    // then an A.
    if (position == text.size() || (text[position] & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (text[position++] & 0x3F);
  }
  return code;
}

/// Covers the letters of Latin-1, which is all that the game's languages use.
char32_t ToUpper(char32_t code) {
  // 0xF7 is the division sign, in the midst of the letters. 0xFF is left out because its capital
  // lies outside Latin-1.
  const bool isLower =
      (code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7);
  return isLower ? code - ('a' - 'A') : code;
}

std::optional<Color> ParseColor(std::string_view text) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
    text = text.substr(1, text.size() - 2);
  }
  for (const auto& [name, color] : kColorNames) {
    if (text == name) return color;
  }
  if (!text.starts_with('#')) return std::nullopt;

  uint32_t bits = 0;
  const char* end = text.data() + text.size();
  // Parsing stops at the first character that is no hex digit, so anything short of the end
  // rejects the colour. Too many digits, or none, get past this and are turned down by the count
  // below.
  if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
  switch (text.size() - 1) {
    case 3:
      // One digit stands for two equal ones, which is a multiplication by 17: #F80 gives 255, 136
      // and 0.
      return Color::FromBytes((bits >> 8) * 17, (bits >> 4 & 15) * 17, (bits & 15) * 17);
    case 6:
      return Color::FromBytes(bits >> 16, bits >> 8, bits);
    case 8:
      return Color::FromBytes(bits >> 24, bits >> 16, bits >> 8, bits);
    default:
      return std::nullopt;
  }
}

/// What the tags so far have switched on.
struct OpenTags {
  // Holds just what tags have added; the text's own style is combined with it later, so a closing
  // tag can't switch that off.
  FontStyle style = FontStyle::Normal;
  // The innermost comes last, so closing one returns to the colour around it.
  std::vector<Color> colors;

  /// False when `tag`, the text between the brackets, is no tag.
  bool Apply(std::string_view tag) {
    const bool closes = tag.starts_with('/');
    if (closes) tag.remove_prefix(1);
    for (const auto& [name, bit] : kStyleTags) {
      if (tag != name) continue;
      // Bits are not counted: after two opening tags of the same kind, one closing tag ends both.
      style = closes ? style & ~bit : style | bit;
      return true;
    }
    if (closes && tag == "color") {
      // A closing tag with nothing open is still taken as a tag and does not show up in the text.
      if (!colors.empty()) colors.pop_back();
      return true;
    }
    constexpr std::string_view kColorTag = "color=";
    if (closes || !tag.starts_with(kColorTag)) return false;
    const std::optional<Color> color = ParseColor(tag.substr(kColorTag.size()));
    // An unreadable colour opens nothing, and the false result leaves the whole tag visible as
    // text.
    if (color) colors.push_back(*color);
    return color.has_value();
  }
};

/// What stands between the bracket at the start of `text` and its partner; empty when nothing does.
std::string_view PeekTag(std::string_view text) {
  if (!text.starts_with('<')) return {};
  // The limit also bounds the search, so a stray bracket does not cause a scan of the rest of a
  // long text.
  const size_t close = text.substr(0, kMaxTagLength).find('>');
  return close == std::string_view::npos ? std::string_view() : text.substr(1, close - 1);
}

}  // namespace

std::vector<StyledCharacter> ParseRichText(std::string_view text, FontStyle style, bool readTags) {
  std::vector<StyledCharacter> characters;
  // Enough in any case, since a character takes up at least one byte of the source.
  characters.reserve(text.size());
  ParseRichText(text, style, readTags,
                [&](const StyledCharacter& character) { characters.push_back(character); });
  return characters;
}

void ParseRichText(std::string_view text, FontStyle style, bool readTags,
                   FunctionRef<void(const StyledCharacter&)> visit) {
  OpenTags open;
  for (size_t position = 0; position < text.size();) {
    const std::string_view tag = readTags ? PeekTag(text.substr(position)) : std::string_view();
    // An empty tag, as when tags are not read or no bracket is here, is refused and falls through
    // to decoding.
    if (open.Apply(tag)) {
      position += tag.size() + 2;
      continue;
    }
    StyledCharacter character;
    character.sourceBegin = position;
    // The new line covers all four bytes of its tag in the source range.
    if (tag == "br") {
      character.code = '\n';
      position += tag.size() + 2;
    } else {
      character.code = Decode(text, position);
    }
    character.sourceEnd = position;
    character.style = style | open.style;
    if (HasAny(style, FontStyle::UpperCase)) character.code = ToUpper(character.code);
    if (!open.colors.empty()) character.color = open.colors.back();
    visit(character);
  }
}

}  // namespace vp
