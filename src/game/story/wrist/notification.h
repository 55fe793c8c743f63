#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/base/enum.h"
#include "engine/scene/time.h"

namespace vp {

/// A text message to the player's wrist.
class Notification {
 public:
  /// The sender. Content lists pictures, colours and names in this order.
  enum class Avatar {
    Vazer,
    Vurara,
    Derud,
    Zozivo,
    Settings,
    Zavod,
    Vuzi,
    Vizarupizzinni,
    Zor,
    MuseumDirector,
    Hedwig,
    Acolyte,
    Varidid,
    Pawnshop,
    Ruzadideve,
    WellnessWarehouse,
    TinasArena,
  };

  /// Seconds for which an unseen message keeps the display to itself.
  static constexpr float dontOverwritePeriod = 20.0f;

  bool seen = false;  ///< It has played to its last word.
  /// Game time. A message that was never shown counts as just arrived.
  float becameActiveNotificationTime = std::numeric_limits<float>::max();

  Notification(std::string message, Avatar icon, bool priority)
      : _message(std::move(message)), _avatar(icon), _priority(priority) {}

  const std::string& GetMessage() const { return _message; }
  Avatar GetIcon() const { return _avatar; }
  void SetIcon(Avatar icon) { _avatar = icon; }
  /// The display does not heed it.
  bool GetPriority() const { return _priority; }
  bool IsInterruptable() const {
    return seen || Time::Now() - becameActiveNotificationTime > dontOverwritePeriod;
  }

 private:
  std::string _message;
  Avatar _avatar;
  bool _priority;
};
VP_ENUM(Notification::Avatar, Vazer, Vurara, Derud, Zozivo, Settings, Zavod, Vuzi, Vizarupizzinni,
        Zor, MuseumDirector, Hedwig, Acolyte, Varidid, Pawnshop, Ruzadideve, WellnessWarehouse,
        TinasArena);

using NotificationPtr = std::shared_ptr<Notification>;

}  // namespace vp
