/*
 * Wraps dlopen so that a failed load comes back as an object holding the reason, and a handle has
 * one owner at a time. openModule walks the folders in order, loads each candidate through
 * SharedLibrary::open and lets the caller's check turn it down; a rejected library is unloaded by
 * its destructor before the next folder is tried.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace kestrova {

SharedLibrary SharedLibrary::open(const std::filesystem::path& file)
{
    SharedLibrary library;
    library.file_ = file;
    // RTLD_LOCAL: a module's own symbols must not satisfy anything else loaded later.
    library.handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle_) {
        // dlerror clears its message when read, so it is called once and the pointer kept.
        const char* why = ::dlerror();
        library.error_ = why ? why : "cannot load " + file.string();
    }
    return library;
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), file_(std::move(other.file_)), error_(std::move(other.error_))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        // The library held so far is unloaded before its handle is overwritten, or it would stay
        // loaded for good.
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        file_ = std::move(other.file_);
        error_ = std::move(other.error_);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() { close(); }

void* SharedLibrary::symbol(const char* name) const
{
    if (!handle_ || !name)
        return nullptr;
    return ::dlsym(handle_, name);
}

SharedLibrary openModule(std::string_view fileName, const std::vector<std::filesystem::path>& folders,
                         const ModuleCheck& accept, std::string& error)
{
    error.clear();
    std::error_code ec;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / fileName;
        if (!std::filesystem::exists(file, ec))
            continue;
        SharedLibrary library = SharedLibrary::open(file);
        if (!library.loaded()) {
            error = library.error();
            continue;
        }
        std::string why;
        if (!accept || accept(library, why)) {
            error.clear();
            return library;
        }
        error = file.string() + ": " + why;
    }
    // Still empty only when no folder had the file; otherwise the last candidate's reason stands.
    if (error.empty())
        error = std::string(fileName) + " not found";
    return {};
}

void SharedLibrary::close()
{
    if (handle_)
        ::dlclose(handle_);
    handle_ = nullptr;
}

} // namespace kestrova
