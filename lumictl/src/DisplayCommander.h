#pragma once

// The command channels of a display: a commander per library, bound to that library's wrapper
// with the display's handle in it.

#include <string>

class DisplayCommanderWrapperBase;
class UsbPortCommanderWrapperWin;

class DisplayCommander {
 public:
  virtual ~DisplayCommander();
  // Remembers the display's handle and passes it to the bound library.
  virtual void SetHandle(void* handle) = 0;
  virtual void SetWrapper(DisplayCommanderWrapperBase* wrapper) = 0;
  virtual bool GetVCP(int code, int* current, int* maximum) = 0;
  virtual bool SetVCP(int code, int value) = 0;
  virtual bool GetCapabilityString(std::string& text) = 0;
  // Bound to a library that handed out a handle for this display.
  virtual bool IsBound() const = 0;
};

// The channel over the video cable.
class Vidrail final : public DisplayCommander {
 public:
  void SetHandle(void* handle) override;
  void SetWrapper(DisplayCommanderWrapperBase* wrapper) override;
  bool GetVCP(int code, int* current, int* maximum) override;
  bool SetVCP(int code, int value) override;
  bool GetCapabilityString(std::string& text) override;
  bool IsBound() const override;

 private:
  // A library serves every monitor through one selection, so each request selects this
  // display's handle first; otherwise it would reach whichever monitor was selected last.
  bool Select();

  void* handle_ = nullptr;
  DisplayCommanderWrapperBase* wrapper_ = nullptr;
};

// The channel through the monitor's USB hub.
class USBCommander final : public DisplayCommander {
 public:
  void SetHandle(void* handle) override;
  // Binds only to the hub library's wrapper; any other wrapper leaves the commander unbound.
  void SetWrapper(DisplayCommanderWrapperBase* wrapper) override;
  bool GetVCP(int code, int* current, int* maximum) override;
  bool SetVCP(int code, int value) override;
  bool GetCapabilityString(std::string& text) override;
  bool IsBound() const override;

  // The hub library with this display's hub selected; null when unbound.
  UsbPortCommanderWrapperWin* SelectedHub();
  void* handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
  DisplayCommanderWrapperBase* wrapper_ = nullptr;
  UsbPortCommanderWrapperWin* hubWrapper_ = nullptr;
};
