#pragma once

#include "game/objects/behaviors/vp_object_dispenser.h"

namespace vp {

class Text;
class VPTickerDispenser;

/// A paper ticket with a printed number.
class VPTicket final : public Component {
 public:
  Ref<Text> number;
  Ref<VPTickerDispenser> tickerDispenser;  ///< The one that numbered it.

 private:
  VP_DESCRIBED(VPTicket);
};

/// The take-a-number machine. It hands out nothing until it is told to, and no number twice.
class VPTickerDispenser final : public VPObjectDispenser {
 public:
  std::vector<Ref<VPTicket>> vPTickets;
  int startTicketNumber = 0;  ///< The next to be printed.

  /// Frees all the tickets that are left, not only the front one.
  void CanGrabNow();
  /// It gets a new number, and waits for the next `CanGrabNow`.
  void AddTicketBack(VPObject& object, VPTicket& ticket);

 private:
  VP_DESCRIBED(VPTickerDispenser);

  void WhenStarted() override;
  void PrintNextNumber(VPTicket& ticket);
};

}  // namespace vp
