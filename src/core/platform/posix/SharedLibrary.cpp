#include "platform/SharedLibrary.h"

#include <dlfcn.h>

// dlopen is called from here, code linked into the executable, so that the
// executable's RUNPATH takes part in the search.
std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string& name, std::string* reason) {
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (reason) {
            const char* text = ::dlerror();
            *reason = text ? text : "cannot be loaded";
        }
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    ::dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const {
    return ::dlsym(handle_, name);
}
