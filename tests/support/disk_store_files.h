#pragma once
// The stores' file access over the real file system, for tests that work in a temporary folder.

#include "platform/platform_store_files.h"

namespace kestrova::test {

inline const StoreFiles& diskFiles()
{
    static const PlatformStoreFiles files; // holds nothing: one for every test
    return files;
}

} // namespace kestrova::test
