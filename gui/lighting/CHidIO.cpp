#include "CHidIO.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace kalio::platform;

CHidIO::CHidIO() : backend_(Current()) {
  readEvent_ = backend_->hid->NewEvent();
  writeEvent_ = backend_->hid->NewEvent();
  abortEvent_ = backend_->hid->NewEvent();
}

CHidIO::~CHidIO() {
  close();
  for (HidEvent* event : {&readEvent_, &writeEvent_, &abortEvent_}) {
    if (*event != kNoHidEvent) backend_->hid->DeleteEvent(*event);
    *event = kNoHidEvent;
  }
}

bool CHidIO::openDevice(int vendorId, int productId, int& index) {
  Hid& hid = *backend_->hid;
  readHandle_ = kInvalidHidHandle;
  writeHandle_ = kInvalidHidHandle;
  std::vector<std::wstring> paths;
  if (!hid.PresentInterfaces(paths)) {
    std::fputs("can not find device : \n", stdout);
    std::fflush(stdout);
    return false;
  }
  // A negative start is past the end for the system's unsigned index.
  size_t i = index < 0 ? paths.size() : static_cast<size_t>(index);
  int next = index;
  for (; i < paths.size(); ++i) {
    next = static_cast<int>(i + 1);
    const std::wstring& path = paths[i];
    if (path.empty()) continue;
    const HidHandle probe = hid.Open(path, HidAccess::None);
    if (probe == kInvalidHidHandle) continue;
    HidAttributes attributes;
    const bool known = hid.GetAttributes(probe, attributes);
    hid.Close(probe);
    if (!known) continue;
    if (attributes.vendorId == static_cast<uint16_t>(vendorId) &&
        attributes.productId == static_cast<uint16_t>(productId)) {
      readHandle_ = hid.Open(path, HidAccess::Read);
      writeHandle_ = hid.Open(path, HidAccess::Write);
      index = next;
      return true;
    }
  }
  std::fputs("can not find device : \n", stdout);
  std::fflush(stdout);
  index = next;
  return false;
}

bool CHidIO::writeReport(const uint8_t* buffer, size_t length, uint32_t* written, uint32_t timeoutMs) {
  if (written) *written = 0;
  uint32_t count = 0;
  const HidWrite result =
      backend_->hid->WriteReport(writeHandle_, buffer, length, abortEvent_, writeEvent_, timeoutMs, count);
  switch (result) {
    case HidWrite::Written:
      if (written) *written = count;
      return true;
    case HidWrite::Aborted:
      backend_->hid->ClearEvent(abortEvent_);
      return false;
    case HidWrite::TimedOut:
    case HidWrite::Failed:
      break;
  }
  return false;
}

bool CHidIO::setFeature(const uint8_t* data, size_t length) {
  return backend_->hid->SetFeature(writeHandle_, data, length);
}

void CHidIO::abortWrite() { backend_->hid->SignalEvent(abortEvent_); }

void CHidIO::close() {
  for (HidHandle* handle : {&readHandle_, &writeHandle_}) {
    if (*handle == kInvalidHidHandle) continue;
    backend_->hid->CancelIo(*handle);
    backend_->hid->Close(*handle);
    *handle = kInvalidHidHandle;
  }
}
