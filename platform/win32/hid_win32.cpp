// HID device interfaces through SetupAPI and the HID class driver.
#include <windows.h>
#include <setupapi.h>

// The HID support header declares plain C functions without a C++ guard.
extern "C" {
#include <hidsdi.h>
}

#include <vector>

#include "win32_facilities.h"

namespace kalio::platform {
namespace {

HANDLE AsHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }
intptr_t FromHandle(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }

class Win32Hid final : public Hid {
 public:
  bool PresentInterfaces(std::vector<std::wstring>& paths) override {
    paths.clear();
    GUID hidGuid;
    HidD_GetHidGuid(&hidGuid);
    HDEVINFO set = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return false;
    for (DWORD index = 0;; ++index) {
      SP_DEVICE_INTERFACE_DATA data{};
      data.cbSize = sizeof data;
      if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &data)) break;
      paths.push_back(DevicePath(set, data));
    }
    SetupDiDestroyDeviceInfoList(set);
    return true;
  }

  HidHandle Open(const std::wstring& path, HidAccess access) override {
    DWORD rights = 0;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (access == HidAccess::Read) rights = GENERIC_READ;
    if (access == HidAccess::Write) {
      rights = GENERIC_WRITE;
      flags |= FILE_FLAG_OVERLAPPED;  // the writes wait on their own event
    }
    HANDLE handle = CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                flags, nullptr);
    return handle == INVALID_HANDLE_VALUE ? kInvalidHidHandle : FromHandle(handle);
  }

  bool Close(HidHandle device) override {
    return device != kInvalidHidHandle && CloseHandle(AsHandle(device)) != 0;
  }

  bool CancelIo(HidHandle device) override {
    return device != kInvalidHidHandle && ::CancelIo(AsHandle(device)) != 0;
  }

  bool GetAttributes(HidHandle device, HidAttributes& out) override {
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (device == kInvalidHidHandle || !HidD_GetAttributes(AsHandle(device), &attributes)) return false;
    out.vendorId = attributes.VendorID;
    out.productId = attributes.ProductID;
    out.versionNumber = attributes.VersionNumber;
    return true;
  }

  bool SetFeature(HidHandle device, const uint8_t* data, size_t length) override {
    if (device == kInvalidHidHandle || !data) return false;
    // The call takes a non-const buffer but only reads it.
    std::vector<uint8_t> copy(data, data + length);
    if (HidD_SetFeature(AsHandle(device), copy.data(), static_cast<ULONG>(copy.size()))) return true;
    (void)GetLastError();
    return false;
  }

  HidWrite WriteReport(HidHandle device, const uint8_t* data, size_t length, HidEvent abortEvent,
                       HidEvent writeEvent, uint32_t timeoutMs, uint32_t& written) override {
    written = 0;
    if (device == kInvalidHidHandle || !data || abortEvent == kNoHidEvent || writeEvent == kNoHidEvent) {
      return HidWrite::Failed;
    }
    OVERLAPPED overlapped{};
    overlapped.hEvent = AsHandle(writeEvent);
    HANDLE file = AsHandle(device);
    if (!WriteFile(file, data, static_cast<DWORD>(length), nullptr, &overlapped) &&
        GetLastError() != ERROR_IO_PENDING) {
      return HidWrite::Failed;
    }
    HANDLE events[2] = {AsHandle(abortEvent), AsHandle(writeEvent)};
    const DWORD wait = WaitForMultipleObjects(2, events, FALSE, timeoutMs);
    if (wait == WAIT_OBJECT_0 + 1) {
      ResetEvent(events[1]);
      DWORD bytes = 0;
      if (!GetOverlappedResult(file, &overlapped, &bytes, TRUE)) return HidWrite::Failed;
      written = bytes;
      return HidWrite::Written;
    }
    // The OVERLAPPED lives on this stack frame: a write still pending must be cancelled and must
    // have finished before we return, or its completion would write into a dead frame.
    ::CancelIo(file);
    DWORD ignored = 0;
    GetOverlappedResult(file, &overlapped, &ignored, TRUE);
    ResetEvent(events[1]);
    if (wait == WAIT_OBJECT_0) return HidWrite::Aborted;
    if (wait == WAIT_TIMEOUT) return HidWrite::TimedOut;
    return HidWrite::Failed;
  }

  HidEvent NewEvent() override {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event ? FromHandle(event) : kNoHidEvent;
  }
  bool SignalEvent(HidEvent event) override { return event != kNoHidEvent && ::SetEvent(AsHandle(event)) != 0; }
  bool ClearEvent(HidEvent event) override { return event != kNoHidEvent && ::ResetEvent(AsHandle(event)) != 0; }
  bool DeleteEvent(HidEvent event) override { return event != kNoHidEvent && CloseHandle(AsHandle(event)) != 0; }

 private:
  // The interface's device path, cut to MAX_PATH characters as the controller search keeps it;
  // empty when SetupAPI cannot tell it.
  static std::wstring DevicePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data) {
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return {};
    std::vector<unsigned char> storage(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(set, &data, detail, size, nullptr, nullptr)) return {};
    std::wstring path(detail->DevicePath);
    if (path.size() >= MAX_PATH) path.resize(MAX_PATH - 1);
    return path;
  }
};

}  // namespace

}  // namespace kalio::platform

namespace kalio::win32 {

std::shared_ptr<platform::Hid> MakeHid() { return std::make_shared<platform::Win32Hid>(); }

}  // namespace kalio::win32
