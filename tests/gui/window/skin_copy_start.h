/*
 * Gives each test two temporary folders, one for the skins and one for the settings, and runs the
 * whole program on a simulated mouse with virtual time. SetUp only copies the skins; the test then
 * edits files and calls start(), which builds the backend, then the program that refers to it, and
 * fetches the window. The lookups by object name need that window, so they come after start().
 */
#pragma once
// A main window started on a copy of the program's skin folder, which a test may change first,
// with CONFIG.ini as the test writes it and no web site built in.

#include <QLabel>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../device_page/device_page_rig.h"

namespace kestrova::test {

inline std::string fileText(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on file when this
    // returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class SkinCopyStart : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::copy(KESTROVA_SOURCE_DIR "/res", skins.path(), std::filesystem::copy_options::recursive); }
    void TearDown() override
    {
        // Null when a test never called start().
        if (program)
            program->shutdown();
    }

    // links: the virtual mouse's connections; none by default.
    void start(std::vector<Link> links = {})
    {
        backend = DeviceBackend::simulated(std::move(links), SimTiming::Virtual, DeviceBackend::ControlSocket::None);
        program = std::make_unique<ProgramRuntime>(
            resources, ProgramParts{settings, *backend, dir.path(), "en_US.UTF-8", "", [] {}, [](const QString&) {},
                                       nullptr, &backend->simulation()->clock(), nullptr, nullptr, false, {}});
        ASSERT_TRUE(program->start().ok());
        window = program->window();
        settle();
    }
    QString labelText(const char* name)
    {
        auto* label = window->widget()->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no label)");
    }
    template <class W>
    W* widget(const char* name)
    {
        return window->widget()->findChild<W*>(QLatin1String(name));
    }

    // Members are destroyed in reverse order, so the program goes before the backend, settings,
    // resources and folders it uses.
    TempDir skins;
    TempDir dir;
    ui::ResourceManager resources{QString::fromStdString(skins.path().string())};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"),
                           AutostartEntry(dir / "autostart" / "kestrova.desktop", "/opt/kestrova/kestrova")};
    std::unique_ptr<DeviceBackend> backend;
    std::unique_ptr<ProgramRuntime> program;
    CMainWnd* window = nullptr;
};

} // namespace kestrova::test
