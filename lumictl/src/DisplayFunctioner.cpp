#include "lumictl/DisplayFunctioner.h"

#include <chrono>

#include "DisplayCommander.h"
#include "VcpTransaction.h"
#include "kalio/platform/platform.h"

namespace lumictl {

void PauseMilliseconds(int ms) {
  if (ms <= 0) return;
  kalio::platform::Clock& clock = kalio::platform::Time();
  const auto until = clock.Now() + std::chrono::milliseconds(ms);
  for (auto now = clock.Now(); now < until; now = clock.Now()) {
    clock.SleepFor(std::chrono::ceil<std::chrono::milliseconds>(until - now));
  }
}

}  // namespace lumictl

DisplayFunctioner::DisplayFunctioner(DisplayCommander* commander)
    : currentCommander(commander), auxCommander(commander) {}

bool DisplayFunctioner::ReadFeature(uint8_t code, int& current, int& maximum) {
  return currentCommander && currentCommander->GetVCP(code, &current, &maximum);
}

bool DisplayFunctioner::WriteFeature(uint8_t code, int value) {
  return currentCommander && currentCommander->SetVCP(code, value);
}

bool DisplayFunctioner::WriteFeatureAux(uint8_t code, int value) {
  return auxCommander && auxCommander->SetVCP(code, value);
}

bool DisplayFunctioner::WriteFeatureVerified(uint8_t code, int value, int retryDelayMs, int& readBack) {
  lumictl::VcpTransaction<int> t;
  t.functioner = this;
  t.retryDelayMs = retryDelayMs;
  t.setter = [this, code](int v) { return WriteFeature(code, v); };
  t.getter = [this, code](int& v) {
    int maximum = 0;
    return ReadFeature(code, v, maximum);
  };
  return t.VerifiedWrite(value, &readBack);
}

bool DisplayFunctioner::ReadCapabilityString(std::string& text) {
  return currentCommander && currentCommander->GetCapabilityString(text);
}
