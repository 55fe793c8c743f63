#include "game/objects/behaviors/place_sign.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"

namespace vp {

VP_DESCRIBE(PlaceSign, Component) { VP_FIELDS(_name, _detail, _backName, _backDetail); }

void PlaceSign::WhenWoken() {
  _backName->SetText(_name->GetText());
  _backDetail->SetText(_detail->GetText());
}

}  // namespace vp
