#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace vp {

/// A label on a canvas, or 3D text anywhere in a scene. It wraps and aligns within the `UiRect` of
/// its object, and may overflow it; without one it aligns on the object's origin and never wraps.
/// `ParseRichText` lists the tags. Layout needs no screen, and is always up to date when read.
class Text final : public Graphic {
 public:
  Text();

  /// UTF-8, with its tags.
  const std::string& GetText() const { return text; }
  void SetText(std::string_view newText);
  /// Room for a text of so many bytes, so that setting one takes nothing from the heap.
  void ReserveText(size_t bytes) { text.reserve(bytes); }

  /// Empty for the default font.
  void SetFont(Ref<Font> newFont);
  /// The length of an em, in local units.
  float GetFontSize() const { return fontSize; }
  void SetFontSize(float size);
  FontStyle GetFontStyle() const { return fontStyle; }
  void SetFontStyle(FontStyle style);
  void SetAlignment(Alignment newAlignment);

  /// Such bounds keep it from ever being culled.
  void SetUseGiantBounds(bool enable);

  /// Valid until the next change.
  const TextLayout& GetLayout() const;
  int GetLineCount() const { return static_cast<int>(GetLayout().lines.size()); }
  /// The source text from a line's first to its last character, until the text changes. Throws
  /// when out of range.
  std::string_view GetLineText(int line) const;
  /// Of its present text within its rectangle's width.
  Vec2 GetPreferredSize() const { return GetLayout().size; }
  /// Of any text in its style, wrapped at `width`.
  Vec2 GetPreferredSize(std::string_view otherText, float width) const;

  void WhenFieldsChanged() override;

 private:
  VP_DESCRIBED(Text);

  void WhenWoken() override;
  void FillMesh(MeshData& vertices) override;
  Ref<Material> GetDefaultMaterial() const override;

  template <class T>
  void SetLayoutField(T& field, const T& value);
  const Font& GetFontOrDefault() const;
  TextLayoutOptions GetOptions(float width) const;
  void AddCharacter(MeshData& vertices, const PlacedCharacter& character, Vec2 lineStart) const;
  void AddRules(MeshData& vertices, const PlacedCharacter& character, Vec2 lineStart) const;
  Color GetColorOf(const PlacedCharacter& character) const;

  std::string text;
  Ref<Font> font;
  float fontSize = 24.0f;
  FontStyle fontStyle = FontStyle::Normal;
  Alignment alignment = Alignment::TopLeft;
  float lineSpacing = 1.0f;
  bool wrap = true;
  bool richText = true;
  bool useGiantBounds = false;

  mutable TextLayout layout;
  mutable std::optional<float> layoutWidth;  // none while the layout is stale
};

}  // namespace vp
