#pragma once

#include <string>

namespace vp::Clipboard {

/// Does nothing in a run without a window.
void SetText(const std::string& text);

}  // namespace vp::Clipboard
