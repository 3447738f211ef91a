/*
 * Converts between UTF-8 and UTF-16 in two system calls, the first measuring and the second
 * filling a string of that size. Error texts arrive as UTF-16, are trimmed and take the same way
 * to UTF-8.
 */
#include "vcl/win32/system/WideText.h"

#include "vcl/core/SysUtils.h"

#include <climits>

namespace Vcl {

namespace {

int Count(std::size_t size)
{
    // The API takes lengths as int, where -1 would mean null-terminated text.
    if (size > static_cast<std::size_t>(INT_MAX))
        throw Exception("a text of " + std::to_string(size) + " characters is too long for the window system");
    return static_cast<int>(size);
}

} // namespace

std::wstring WideText(std::string_view utf8)
{
    // The API rejects a length of 0, so empty text returns early.
    if (utf8.empty())
        return {};
    const int units = Count(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), units, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), units, text.data(), wide);
    return text;
}

std::string Utf8Text(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int units = Count(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, text.data(), bytes, nullptr, nullptr);
    return text;
}

std::string SystemErrorText(DWORD code)
{
    wchar_t* buffer = nullptr;
    // The system allocates the text and stores its address through the cast pointer; LocalFree
    // releases it. Placeholders such as %1 stay as they are, since no arguments are passed.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length != 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "system error " + std::to_string(code);
    return Utf8Text(text);
}

} // namespace Vcl
