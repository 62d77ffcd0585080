#pragma once

// One read or verified write of a control set: the feature's getter and setter (single- or
// two-valued), the functioner they run on, and the read-back policy.

#include <functional>
#include <type_traits>

class DisplayFunctioner;

namespace lumictl {

// How many times a verified write reads the feature back.
constexpr int kReadBackAttempts = 3;

// Sleeps `ms` milliseconds on the platform's monotonic clock: until now plus the delay.
void PauseMilliseconds(int ms);

template <class T>
struct VcpTransaction {
  std::function<bool(T)> setter;
  std::function<bool(T&)> getter;
  std::function<bool(T, T)> setter2;
  std::function<bool(T&, T&)> getter2;
  DisplayFunctioner* functioner = nullptr;
  int retryDelayMs = 0;
  int attempts = kReadBackAttempts;

  // What a read-back starts from, so a failed read is told apart from a matching one.
  static T Unread() {
    if constexpr (std::is_same_v<T, bool>) {
      return false;
    } else {
      return static_cast<T>(-1);
    }
  }

  bool Read(T& out) const { return getter(out); }
  bool Read(T& first, T& second) const { return getter2(first, second); }

  // Writes once, then reads back until the monitor reports `value`, pausing after every
  // mismatch (the last one too). The result is the last read's, not whether the value stuck.
  bool VerifiedWrite(T value, T* lastRead = nullptr) const {
    setter(value);
    bool result = false;
    for (int i = 0; i < attempts; ++i) {
      T readBack = Unread();
      result = getter(readBack);
      if (lastRead) *lastRead = readBack;
      if (readBack == value) return result;
      PauseMilliseconds(retryDelayMs);
    }
    return result;
  }

  bool VerifiedWrite(T first, T second) const {
    setter2(first, second);
    bool result = false;
    for (int i = 0; i < attempts; ++i) {
      T a = Unread(), b = Unread();
      result = getter2(a, b);
      if (a == first && b == second) return result;
      PauseMilliseconds(retryDelayMs);
    }
    return result;
  }
};

}  // namespace lumictl
