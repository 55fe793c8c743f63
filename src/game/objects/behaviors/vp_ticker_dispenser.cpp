/*
 * Numbers each ticket at the start and keeps them all locked until CanGrabNow, while the base
 * class still handles each grab and slides the machine.
 */
#include "game/objects/behaviors/vp_ticker_dispenser.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(VPTicket, Component) { VP_FIELDS(number); }

VP_DESCRIBE(VPTickerDispenser, VPObjectDispenser) {
  VP_FIELDS(vPTickets, startTicketNumber);
  VP_OPERATIONS(CanGrabNow, AddTicketBack);
}

void VPTickerDispenser::WhenStarted() {
  VPObjectDispenser::WhenStarted();
  for (Ref<VPObject> object : vPObjects) {
    vPTickets.push_back(object->FindComponent<VPTicket>());
    // The base start has just freed the front ticket, so it is locked again here.
    object->ungrabbable = true;
  }
  for (Ref<VPTicket> ticket : vPTickets) {
    ticket->tickerDispenser = this;
    PrintNextNumber(*ticket);
  }
}

void VPTickerDispenser::PrintNextNumber(VPTicket& ticket) {
  // Counts on past the printed number: from 5, three tickets get 5, 6 and 7, and the first to come
  // back gets 8.
  ticket.number->SetText(std::to_string(startTicketNumber++));
}

void VPTickerDispenser::CanGrabNow() {
  for (Ref<VPObject> object : vPObjects) object->ungrabbable = false;
}

void VPTickerDispenser::AddTicketBack(VPObject& object, VPTicket& ticket) {
  if (!std::ranges::count(vPObjects, Ref<VPObject>(object))) vPObjects.push_back(object);
  object.ungrabbable = true;
  object.rb->SetKinematic(true);
  object.usePhysics = false;
  object.GetTransform()->SetPose(spawnPoint->GetPosition(), spawnPoint->GetRotation());
  object.GetTransform()->SetParent(GetTransform());
  PrintNextNumber(ticket);
}

}  // namespace vp
