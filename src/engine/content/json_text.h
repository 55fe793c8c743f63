#pragma once

#include <string>
#include <string_view>

// Writers of compact JSON text straight into a kept buffer, for text written again and again. They
// give the same text as `Json::WriteText` gives for the value they stand for.

namespace vp {

struct ValueType;

namespace json_text {

/// In double quotes, with the escapes that JSON needs; malformed UTF-8 becomes U+FFFD.
void WriteQuoted(std::string_view text, std::string& out);
/// The shortest digits that give the number back; those that are not finite as text.
void WriteNumber(double number, std::string& out);
/// A plain value as its `WriteJson` value's text, for text, JSON, lists of flags and the float
/// vectors and colours; false, having written nothing, for the other plain types.
bool TryWritePlain(const ValueType& type, const void* value, std::string& out);

}  // namespace json_text
}  // namespace vp
