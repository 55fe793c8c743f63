/*
 * Draws the fade by using the transition's number as the alpha of the picture's colour, 0 being
 * clear.
 */
#include "game/shell/menus/transitions/image_fade_transition.h"

#include "engine/content/describe.h"
#include "engine/ui/image.h"

namespace vp::Vennport::Transitions {

VP_DESCRIBE(ImageFadeTransition, BaseLerpTransition) { VP_FIELDS(_image); }

void ImageFadeTransition::UpdateTransitionTime(float t) { _image->SetColor(_color.WithAlpha(t)); }

}  // namespace vp::Vennport::Transitions
