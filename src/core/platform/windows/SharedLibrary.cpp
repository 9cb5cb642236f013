#include "platform/SharedLibrary.h"

#include "platform/windows/WideText.h"

#include <windows.h>

// The system's search order: the executable's folder first, then the system
// folders and the PATH. A library that is missing gives no error box.
std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string& name, std::string* reason) {
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const HMODULE module = ::LoadLibraryW(WideFromUtf8(name).c_str());
    const DWORD error = ::GetLastError();
    ::SetErrorMode(previous);
    if (!module) {
        if (reason)
            *reason = SystemErrorText(error);
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(module));
}

SharedLibrary::~SharedLibrary() {
    ::FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}
