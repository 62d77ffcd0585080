#include "monidex/DisplayInfo.h"

#include <algorithm>

#include "kalio/platform/platform.h"

namespace kp = kalio::platform;

DisplayInfoBase::DisplayInfoBase() = default;
DisplayInfoBase::~DisplayInfoBase() = default;
DisplayInfoBase::DisplayInfoBase(const DisplayInfoBase& other) = default;
DisplayInfoBase::DisplayInfoBase(DisplayInfoBase&& other) noexcept = default;
DisplayInfoBase& DisplayInfoBase::operator=(const DisplayInfoBase& other) = default;
DisplayInfoBase& DisplayInfoBase::operator=(DisplayInfoBase&& other) noexcept = default;

DisplayInfoWin::DisplayInfoWin() = default;
DisplayInfoWin::~DisplayInfoWin() = default;
DisplayInfoWin::DisplayInfoWin(const DisplayInfoWin& other) = default;
DisplayInfoWin::DisplayInfoWin(DisplayInfoWin&& other) noexcept = default;
DisplayInfoWin& DisplayInfoWin::operator=(const DisplayInfoWin& other) = default;
DisplayInfoWin& DisplayInfoWin::operator=(DisplayInfoWin&& other) noexcept = default;

namespace {

constexpr uint32_t kResolutionAndRotation = kp::kDmPelsWidth | kp::kDmPelsHeight | kp::kDmDisplayOrientation;
constexpr uint32_t kFrequency = kp::kDmDisplayFrequency;
constexpr uint32_t kAll = kResolutionAndRotation | kFrequency;

// Mode changes settle faster with the finest timer the system offers. ntdll calls its coarsest
// resolution "minimum" and its finest "maximum"; the finest is the smaller number.
void RaiseTimerResolution() {
  kp::TimerResolution& timer = kp::Timer();
  uint32_t minimum = 0, maximum = 0, current = 0;
  if (timer.Query(minimum, maximum, current) != 0) return;
  timer.Set(std::min(minimum, maximum), true, current);
}

// Applies `wanted` (only the fields named in it) unless the registry settings already hold it.
bool ChangeMode(const std::wstring& deviceName, kp::DisplaySettings wanted, bool unchanged, int delayMs) {
  if (unchanged) return true;
  if (kp::Displays().ChangeSettings(deviceName, wanted, kp::kCdsUpdateRegistry) != kp::kDispChangeSuccessful) {
    return false;
  }
  kp::Time().SleepFor(kp::Clock::Milliseconds(std::max(0, delayMs)));
  return true;
}

uint32_t OrientationOf(DisplayRotationType rotation) { return static_cast<uint32_t>(rotation) - 1; }

}  // namespace

bool DisplayInfoWin::ApplyResolution_Rotation(int newWidth, int newHeight, DisplayRotationType newRotation,
                                              int delayMs) {
  RaiseTimerResolution();
  kp::DisplaySettings settings;
  if (!kp::Displays().RegistrySettings(deviceName, settings)) return false;
  const bool unchanged = settings.pelsWidth == static_cast<uint32_t>(newWidth) &&
                         settings.pelsHeight == static_cast<uint32_t>(newHeight) &&
                         settings.displayOrientation == OrientationOf(newRotation);
  settings.fields = kResolutionAndRotation;
  settings.pelsWidth = static_cast<uint32_t>(newWidth);
  settings.pelsHeight = static_cast<uint32_t>(newHeight);
  settings.displayOrientation = OrientationOf(newRotation);
  return ChangeMode(deviceName, settings, unchanged, delayMs);
}

bool DisplayInfoWin::ApplyFrequency(double hz, int delayMs) {
  RaiseTimerResolution();
  kp::DisplaySettings settings;
  if (!kp::Displays().RegistrySettings(deviceName, settings)) return false;
  const bool unchanged = static_cast<double>(settings.displayFrequency) == hz;
  settings.fields = kFrequency;
  settings.displayFrequency = static_cast<uint32_t>(hz);
  return ChangeMode(deviceName, settings, unchanged, delayMs);
}

bool DisplayInfoWin::Apply(DisplayRotationType newRotation, int newWidth, int newHeight, double hz, int delayMs) {
  RaiseTimerResolution();
  kp::DisplaySettings settings;
  if (!kp::Displays().RegistrySettings(deviceName, settings)) return false;
  const bool unchanged = settings.pelsWidth == static_cast<uint32_t>(newWidth) &&
                         settings.pelsHeight == static_cast<uint32_t>(newHeight) &&
                         static_cast<double>(settings.displayFrequency) == hz &&
                         settings.displayOrientation == OrientationOf(newRotation);
  settings.fields = kAll;
  settings.pelsWidth = static_cast<uint32_t>(newWidth);
  settings.pelsHeight = static_cast<uint32_t>(newHeight);
  settings.displayFrequency = static_cast<uint32_t>(hz);
  settings.displayOrientation = OrientationOf(newRotation);
  return ChangeMode(deviceName, settings, unchanged, delayMs);
}
