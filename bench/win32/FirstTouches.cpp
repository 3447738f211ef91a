// Linked into the program only by a build configured with UPCBARS_WIN32_FIRST_TOUCHES
// (bench/win32/order-startup-code makes one): notes the first address run in each page of the
// program's code. Before the C runtime starts (a TLS callback), every page of the sections
// .tstart and .tlater becomes a guard page; the first instruction run in a page raises a guard
// page violation, which the system clears from that page and this handler writes down, one
// address a line in hexadecimal, to the file that UPCBARS_FIRST_TOUCHES names. Its own code
// lies in .text, outside both sections, so that the handler never touches a guarded page.
#include <windows.h>

#include <cstring>

namespace {

HANDLE touches = INVALID_HANDLE_VALUE;

LONG CALLBACK NoteTouch(PEXCEPTION_POINTERS exception)
{
    if (exception->ExceptionRecord->ExceptionCode != STATUS_GUARD_PAGE_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    char line[32];
    int length = wsprintfA(line, "%p\n", reinterpret_cast<void*>(exception->ExceptionRecord->ExceptionInformation[1]));
    DWORD written;
    WriteFile(touches, line, static_cast<DWORD>(length), &written, nullptr);
    return EXCEPTION_CONTINUE_EXECUTION;
}

void GuardCode(void)
{
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("UPCBARS_FIRST_TOUCHES", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    touches = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (touches == INVALID_HANDLE_VALUE)
        return;
    AddVectoredExceptionHandler(1, NoteTouch);
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::memcmp(section->Name, ".tstart", 8) == 0 || std::memcmp(section->Name, ".tlater", 8) == 0) {
            DWORD previous;
            VirtualProtect(base + section->VirtualAddress, section->Misc.VirtualSize, PAGE_EXECUTE_READ | PAGE_GUARD,
                           &previous);
        }
    }
}

void NTAPI GuardOnAttach(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        GuardCode();
}

} // namespace

extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK UpcbarsGuardOnAttach = GuardOnAttach;
