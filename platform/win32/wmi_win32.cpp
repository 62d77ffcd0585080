// WMI through COM: the BIOS serial number from Win32_Bios.
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <wbemidl.h>

#include "win32_facilities.h"

namespace kalio::win32 {
namespace {

// A bounded wait for the first object, so a wedged WMI service cannot hang the caller.
constexpr LONG kQueryTimeoutMs = 10000;

// Releases a COM interface when it goes out of scope.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (p_) p_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** out() { return &p_; }
  void** outVoid() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// A BSTR made from a literal and freed with it.
class Bstr {
 public:
  explicit Bstr(const wchar_t* text) : s_(::SysAllocString(text)) {}
  ~Bstr() { ::SysFreeString(s_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return s_; }
  bool ok() const { return s_ != nullptr; }

 private:
  BSTR s_;
};

// COM for the calling thread for the length of one query. A thread already in the other
// apartment model can still make the calls; only a successful CoInitialize is balanced.
class ComScope {
 public:
  ComScope() {
    const HRESULT hr = ::CoInitialize(nullptr);
    initialized_ = SUCCEEDED(hr);
    usable_ = initialized_ || hr == RPC_E_CHANGED_MODE;
  }
  ~ComScope() {
    if (initialized_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool usable() const { return usable_; }

 private:
  bool initialized_ = false;
  bool usable_ = false;
};

bool QuerySerial(std::wstring& serial) {
  // Process-wide security can be set once only; a second query (or a host program that set it
  // already) gets RPC_E_TOO_LATE and runs with the security in force.
  HRESULT hr = ::CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  if (FAILED(hr) && hr != RPC_E_TOO_LATE) return false;

  ComRef<IWbemLocator> locator;
  hr = ::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator, locator.outVoid());
  if (FAILED(hr)) return false;

  Bstr ns(L"ROOT\\CIMV2");
  ComRef<IWbemServices> services;
  if (!ns.ok()) return false;
  hr = locator->ConnectServer(ns, nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.out());
  if (FAILED(hr)) return false;

  hr = ::CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                           RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  if (FAILED(hr)) return false;

  Bstr language(L"WQL");
  Bstr query(L"SELECT * FROM Win32_Bios");
  if (!language.ok() || !query.ok()) return false;
  ComRef<IEnumWbemClassObject> objects;
  hr = services->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                           objects.out());
  if (FAILED(hr)) return false;

  ComRef<IWbemClassObject> bios;
  ULONG returned = 0;
  hr = objects->Next(kQueryTimeoutMs, 1, bios.out(), &returned);
  if (hr != WBEM_S_NO_ERROR || returned == 0 || !bios.get()) return false;

  VARIANT value;
  ::VariantInit(&value);
  hr = bios->Get(L"SerialNumber", 0, &value, nullptr, nullptr);
  if (FAILED(hr)) return false;
  bool ok = false;
  if (V_VT(&value) == VT_BSTR) {
    serial.assign(V_BSTR(&value), ::SysStringLen(V_BSTR(&value)));
    ok = true;
  } else {
    VARIANT text;
    ::VariantInit(&text);
    if (SUCCEEDED(::VariantChangeType(&text, &value, 0, VT_BSTR))) {
      serial.assign(V_BSTR(&text), ::SysStringLen(V_BSTR(&text)));
      ok = true;
    }
    ::VariantClear(&text);
  }
  ::VariantClear(&value);
  return ok;
}

class Win32Wmi final : public platform::Wmi {
 public:
  bool BiosSerialNumber(std::wstring& serial) override {
    ComScope com;
    if (!com.usable()) return false;
    std::wstring found;
    if (!QuerySerial(found)) return false;
    serial = std::move(found);
    return true;
  }
};

}  // namespace

std::shared_ptr<platform::Wmi> MakeWmi() { return std::make_shared<Win32Wmi>(); }

}  // namespace kalio::win32
