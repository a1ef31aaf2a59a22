#pragma once
// A shared library loaded at run time and unloaded when the object goes. The run-time modules are
// optional, so failing to load one is a value, not an error.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Whether a loaded module will do; why says what it lacks when it will not.
using ModuleCheck = std::function<bool(const SharedLibrary& library, std::string& why)>;

// Loads fileName from the first of folders that has it, loads it and passes accept (an empty
// check takes any module). error says why none was taken, the last failure first.
SharedLibrary openModule(std::string_view fileName, const std::vector<std::filesystem::path>& folders,
                         const ModuleCheck& accept, std::string& error);

} // namespace kestrova
