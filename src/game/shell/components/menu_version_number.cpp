/*
 * Puts the application's version into a linked text whenever the component is enabled;
 * SetVersionNumber is also exposed as an operation, and a text set that way lasts until the next
 * enabling.
 */
#include "game/shell/components/menu_version_number.h"

#include "engine/content/describe.h"
#include "engine/scene/application.h"
#include "engine/ui/text.h"

namespace vp {

VP_DESCRIBE(MenuVersionNumber, Component) {
  VP_FIELDS(_versionNumberText);
  VP_OPERATIONS(SetVersionNumber);
}

void MenuVersionNumber::SetVersionNumber(const std::string& versionText) {
  _versionNumberText->SetText(versionText);
}

void MenuVersionNumber::WhenEnabled() { SetVersionNumber(std::string(Application::GetVersion())); }

}  // namespace vp
