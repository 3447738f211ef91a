/*
 * Attaches names and descriptions to windows through the system's annotation service, and takes
 * them off again. A window property marks each window that was given a text, so clearing one that
 * never had any returns before the service is even created. Without the service, setting a text
 * does nothing.
 */
#include "vcl/win32/window/Accessibility.h"

#include "vcl/win32/system/WideText.h"

#include <oleacc.h>

#include <array>

namespace Vcl {

namespace {

// Made when first needed; null where the system has no such service.
IAccPropServices* Services()
{
    // Tried once per process: a failure is remembered as null too, and the one reference is held
    // to the end.
    static IAccPropServices* services = [] {
        IAccPropServices* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&made))))
            return static_cast<IAccPropServices*>(nullptr);
        return made;
    }();
    return services;
}

MSAAPROPID Property(TAccessibleText which)
{
    return which == TAccessibleText::atName ? PROPID_ACC_NAME : PROPID_ACC_DESCRIPTION;
}

bool Annotated(HWND window) { return GetPropW(window, L"Vcl.Annotated") != nullptr; }

} // namespace

void SetAccessibleText(HWND window, TAccessibleText which, std::string_view text)
{
    IAccPropServices* services = Services();
    if (!services)
        return;
    MSAAPROPID property = Property(which);
    if (text.empty()) {
        // The mark stays, as the window's other text may still be set.
        services->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, &property, 1);
        return;
    }
    const std::wstring wide = WideText(text);
    if (SUCCEEDED(services->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, property, wide.c_str())))
        SetPropW(window, L"Vcl.Annotated", reinterpret_cast<HANDLE>(1));
}

void ClearAccessibleTexts(HWND window)
{
    if (!Annotated(window))
        return;
    RemovePropW(window, L"Vcl.Annotated");
    if (IAccPropServices* services = Services()) {
        // The mark doesn't tell which text was set, so both are cleared.
        std::array<MSAAPROPID, 2> properties{PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        services->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, properties.data(),
                                 static_cast<int>(properties.size()));
    }
}

} // namespace Vcl
