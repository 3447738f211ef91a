// Linked into a copy of the program: from before its entry point runs, the
// system makes no window of the program's own classes (a CBT hook refuses
// them as they are made), as where the system has no room for a window. The
// system's own classes (a message box, its buttons and text) are still made.

#include "vcl/win32/system/WindowsApi.h"

#include <cwchar>

namespace {

LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        const bool ours = !IS_INTRESOURCE(create.lpszClass) && std::wcsncmp(create.lpszClass, L"Vcl", 3) == 0;
        if (ours)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

const HHOOK Refusing = SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId());

} // namespace
