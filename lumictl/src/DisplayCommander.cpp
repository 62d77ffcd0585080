#include "DisplayCommander.h"

#include "CommanderWrappers.h"

DisplayCommander::~DisplayCommander() = default;

void Vidrail::SetHandle(void* handle) {
  handle_ = handle;
  if (wrapper_) wrapper_->SetHandle(handle);
}

void Vidrail::SetWrapper(DisplayCommanderWrapperBase* wrapper) { wrapper_ = wrapper; }

bool Vidrail::Select() {
  if (!wrapper_) return false;
  wrapper_->SetHandle(handle_);
  return true;
}

bool Vidrail::GetVCP(int code, int* current, int* maximum) {
  return Select() && wrapper_->GetVCP(code, current, maximum);
}

bool Vidrail::SetVCP(int code, int value) { return Select() && wrapper_->SetVCP(code, value); }

bool Vidrail::GetCapabilityString(std::string& text) { return Select() && wrapper_->GetCapabilityString(&text); }

bool Vidrail::IsBound() const { return wrapper_ != nullptr; }

void USBCommander::SetHandle(void* handle) {
  if (!hubWrapper_) return;
  handle_ = handle;
  hubWrapper_->SetHandle(handle);
}

void USBCommander::SetWrapper(DisplayCommanderWrapperBase* wrapper) {
  hubWrapper_ = dynamic_cast<UsbPortCommanderWrapperWin*>(wrapper);
  wrapper_ = hubWrapper_;
}

UsbPortCommanderWrapperWin* USBCommander::SelectedHub() {
  if (!hubWrapper_) return nullptr;
  hubWrapper_->SetHandle(handle_);
  return hubWrapper_;
}

bool USBCommander::GetVCP(int code, int* current, int* maximum) {
  UsbPortCommanderWrapperWin* hub = SelectedHub();
  return hub && hub->GetVCP(code, current, maximum);
}

bool USBCommander::SetVCP(int code, int value) {
  UsbPortCommanderWrapperWin* hub = SelectedHub();
  return hub && hub->SetVCP(code, value);
}

bool USBCommander::GetCapabilityString(std::string& text) {
  UsbPortCommanderWrapperWin* hub = SelectedHub();
  return hub && hub->GetCapabilityString(&text);
}

bool USBCommander::IsBound() const { return hubWrapper_ != nullptr; }
