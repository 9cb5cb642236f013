#pragma once

#include <memory>
#include <string>

// A shared library loaded by name, by the system's own search rules, and
// released when this goes.
class SharedLibrary {
  public:
    // nullptr when the library cannot be loaded, with the system's reason in
    // `reason` when it is given. The name is UTF-8.
    static std::unique_ptr<SharedLibrary> load(const std::string& name,
                                               std::string* reason = nullptr);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported function, or nullptr.
    void* symbol(const char* name) const;

  private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};
