#pragma once

// What nearly every component's .cpp file needs.

#include <algorithm>

#include "engine/content/describe.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
