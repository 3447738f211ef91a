/*
 * Reads resources built into the running executable, whose module a null name gives, and derives
 * the program's name from its path. A missing RCDATA resource throws, while a failed path query
 * gives an empty name.
 */
#include "vcl/win32/system/Resources.h"

#include "vcl/win32/system/WideText.h"

namespace Vcl {

std::string ReadRcData(std::string_view name)
{
    const auto missing = [name] { return EResNotFound("resource " + std::string(name) + " not found"); };
    const HMODULE program = GetModuleHandleW(nullptr);
    const std::wstring wide = WideText(name);
    // A name the resource compiler could not have given (empty, or one that
    // reads as a number) is missing as well.
    if (wide.empty() || wide.front() == L'#')
        throw missing();
    const HRSRC found = FindResourceW(program, wide.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        throw missing();
    const HGLOBAL loaded = LoadResource(program, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(program, found);
    // Null bytes with size 0 count as an empty resource, not as a failure.
    if (!bytes && size != 0)
        throw EResNotFound("resource " + std::string(name) + " cannot be read");
    return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

HICON ApplicationIcon(int size)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

std::string ModuleBaseName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A truncated path returns the full buffer size, so only a smaller length proves it whole.
        // Otherwise the buffer doubles from 260, and at 33280 the search gives up.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Only the last suffix goes: app.v2.exe gives app.v2. A leading dot is kept.
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return Utf8Text(name);
}

} // namespace Vcl
