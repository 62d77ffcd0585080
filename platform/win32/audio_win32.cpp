// The default render endpoint's meter through the core audio COM interfaces.
#include <windows.h>
#include <objbase.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include "win32_facilities.h"

// Older SDK headers (mingw-w64's among them) only forward-declare the meter interface. COM
// interfaces are released, never deleted, so they have no virtual destructor.
#if !defined(__IAudioMeterInformation_INTERFACE_DEFINED__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#define __IAudioMeterInformation_INTERFACE_DEFINED__
MIDL_INTERFACE("C02216F6-8C67-4B5B-9D00-D008E73E0064")
IAudioMeterInformation : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetPeakValue(float* peak) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMeteringChannelCount(UINT* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelsPeakValues(UINT32 count, float* peaks) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD* mask) = 0;
};
#pragma GCC diagnostic pop
#if defined(__CRT_UUID_DECL)
__CRT_UUID_DECL(IAudioMeterInformation, 0xC02216F6, 0x8C67, 0x4B5B, 0x9D, 0x00, 0xD0, 0x08, 0xE7, 0x3E, 0x00, 0x64)
#endif
#endif

namespace kalio::platform {
namespace {

template <class T>
void Release(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

class Win32AudioMeter final : public AudioMeter {
 public:
  Win32AudioMeter(IMMDeviceEnumerator* enumerator, IMMDevice* device, IAudioEndpointVolume* volume,
                  IAudioMeterInformation* meter)
      : enumerator_(enumerator), device_(device), volume_(volume), meter_(meter) {}
  ~Win32AudioMeter() override {
    Release(meter_);
    Release(volume_);
    Release(device_);
    Release(enumerator_);
  }
  Win32AudioMeter(const Win32AudioMeter&) = delete;
  Win32AudioMeter& operator=(const Win32AudioMeter&) = delete;

  bool GetMute(bool& muted) override {
    BOOL value = FALSE;
    if (FAILED(volume_->GetMute(&value))) return false;
    muted = value != FALSE;
    return true;
  }
  bool GetPeakValue(float& peak) override { return SUCCEEDED(meter_->GetPeakValue(&peak)); }
  bool GetMeteringChannelCount(uint32_t& count) override {
    UINT value = 0;
    if (FAILED(meter_->GetMeteringChannelCount(&value))) return false;
    count = value;
    return true;
  }
  bool GetChannelsPeakValues(uint32_t count, float* peaks) override {
    return peaks && SUCCEEDED(meter_->GetChannelsPeakValues(count, peaks));
  }

 private:
  IMMDeviceEnumerator* enumerator_;
  IMMDevice* device_;
  IAudioEndpointVolume* volume_;
  IAudioMeterInformation* meter_;
};

class Win32Audio final : public Audio {
 public:
  std::unique_ptr<AudioMeter> OpenDefaultRenderMeter() override {
    // Already initialised on this thread is fine (S_FALSE); the matching uninitialise is never
    // made, so the apartment stays for the thread's life.
    CoInitialize(nullptr);
    IMMDeviceEnumerator* enumerator = nullptr;
    IMMDevice* device = nullptr;
    IAudioEndpointVolume* volume = nullptr;
    IAudioMeterInformation* meter = nullptr;
    HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                  reinterpret_cast<void**>(&enumerator));
    if (SUCCEEDED(hr)) hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    if (SUCCEEDED(hr)) {
      hr = device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&volume));
    }
    if (SUCCEEDED(hr)) {
      hr = device->Activate(__uuidof(IAudioMeterInformation), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&meter));
    }
    if (FAILED(hr)) {
      Release(meter);
      Release(volume);
      Release(device);
      Release(enumerator);
      return nullptr;
    }
    return std::make_unique<Win32AudioMeter>(enumerator, device, volume, meter);
  }
};

}  // namespace

}  // namespace kalio::platform

namespace kalio::win32 {

std::shared_ptr<platform::Audio> MakeAudio() { return std::make_shared<platform::Win32Audio>(); }

}  // namespace kalio::win32
