// Language files: any bytes give texts or a message, never a crash.

#include <QString>

#include "fuzz_support.h"
#include "ui/language_file.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ScratchFile file("lan.xml", fuzz::Input(data, size));
    const ui::LanguageFile loaded = ui::readLanguageFile(QString::fromStdString(file.path().string()));
    fuzz::check(loaded.status.ok() || !loaded.status.error().isEmpty(), "a refused file says why");
    return 0;
}
