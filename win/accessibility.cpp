#include "win/accessibility.hpp"

#include <initguid.h>
#include <oleacc.h>

namespace tavrix::win {
namespace {

bool gComStarted = false;
bool gTried = false;
IAccPropServices* gServices = nullptr;

// The service, made on first use (COM and the service load several system
// libraries, so not before the main window is painted); null when COM or the
// service is not available.
IAccPropServices* services() {
  if (!gTried) {
    gTried = true;
    gComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&gServices))))
      gServices = nullptr;
  }
  return gServices;
}

}  // namespace

void annotate(HWND control, const wchar_t* name, const wchar_t* description) {
  IAccPropServices* const service = services();
  if (!service) return;
  if (name)
    service->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                            PROPID_ACC_NAME, name);
  service->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          PROPID_ACC_DESCRIPTION, description);
}

void removeAnnotations(HWND control) {
  IAccPropServices* const service = services();
  if (!service) return;
  MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
  service->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 2);
}

void stopAccessibility() {
  if (gServices) gServices->Release();
  gServices = nullptr;
  if (gComStarted) CoUninitialize();
  gComStarted = false;
}

}  // namespace tavrix::win
