/*
 * Tells the engine of the probes' fields, operation and order, and notes a hook before running
 * onHook.
 */
#include "probe.h"

namespace vp {

VP_DESCRIBE(Probe, Component) {
  VP_FIELDS(onPoked, partner, number);
  VP_OPERATIONS(Note);
}

VP_DESCRIBE(EarlyProbe, Probe) { VP_ORDER(-1); }

void Probe::Note(std::string hook) {
  journal += fmt::format("{}{}.{}", journal.empty() ? "" : " ", GetName(), hook);
  if (onHook) onHook(*this, hook);
}

}  // namespace vp
