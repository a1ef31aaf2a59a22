#pragma once
// A shared library loaded at run time and unloaded when the object goes. The run-time modules are
// optional, so failing to load one is a value, not an error.

#include <filesystem>
#include <string>

namespace kestrova {

class SharedLibrary {
public:
    SharedLibrary() = default;
    // Check loaded() afterwards; error() says why a load failed.
    static SharedLibrary open(const std::filesystem::path& file);

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    ~SharedLibrary();

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

    // The address of an exported name, or nullptr when the library does not have it.
    void* symbol(const char* name) const;

    // An exported function, or nullptr.
    template <class Function>
    Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    void close();

private:
    void* handle_ = nullptr;
    std::filesystem::path file_;
    std::string error_;
};

} // namespace kestrova
