#pragma once

#include <string>
#include <vector>

#include "engine/content/json.h"

/// The text of shader and compute files.
namespace vp::ShaderSource {

/// A content file with each `#include "path"` line replaced by that content file. Throws when one
/// is missing or includes itself. Its `#line` directives number the files as `files` lists them,
/// `path` first, so that a compiler's message can name the file.
std::string Read(const std::string& path, std::vector<std::string>* files = nullptr);

/// The object in the `/* { ... } */` comment that opens the source; an empty one when there is
/// none.
Json ParseHeader(const std::string& source);

}  // namespace vp::ShaderSource
