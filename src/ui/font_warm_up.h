#pragma once
// The system's fonts, looked up on a thread of their own while the program starts. The first
// window measures its first text only after the settings, the stores and the skins are read;
// fontconfig's set-up and the list of the system's fonts (a tenth of the work before the first
// paint) are ready by then, instead of being made on the UI thread at that first text. Qt's font
// database is shared by all threads behind its own lock.

#include <thread>

namespace kestrova::ui {

class FontWarmUp {
public:
    // Starts at once.
    FontWarmUp();

private:
    std::jthread thread_; // joined when this goes, which must be before the application goes
};

} // namespace kestrova::ui
