#include "win/accessibility.hpp"

#include <initguid.h>
#include <oleacc.h>

namespace tavrix::win {
namespace {

// The service, made once; null when COM or the service is not available.
IAccPropServices* services() {
  static IAccPropServices* const instance = [] {
    IAccPropServices* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&made))))
      return static_cast<IAccPropServices*>(nullptr);
    return made;
  }();
  return instance;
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

}  // namespace tavrix::win
