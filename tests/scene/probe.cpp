/*
 * Registers the test components with reflection, so that Ping and Fail can be called by name, and
 * holds the record that probes append to.
 */
#include "probe.h"

#include "reflect/builder.h"

namespace scenetest {
// Created on first use and shared by all tests, so lines outlive each world until cleared.
Record& record() {
  static Record r;
  return r;
}
}  // namespace scenetest

VUSK_CLASS(scenetest::Probe, engine::Component) {
  type.field("target", &Self::target);
  type.field("buddy", &Self::buddy);
  type.field("list", &Self::list);
  type.field("offset", &Self::offset);
  type.field("count", &Self::count);
  type.field("label", &Self::label);
  type.field("m_Secret", &Self::secret_).hidden();
  type.method("Ping", &Self::Ping);
  type.method("Fail", &Self::Fail);
}
VUSK_CLASS(scenetest::Quiet, engine::Component) {}
VUSK_CLASS(scenetest::QuietChild, scenetest::Quiet) {}
