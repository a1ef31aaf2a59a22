// Skins kept checked between runs: the window built from a kept form is the window its skin
// builds; an entry that matches is what the window is built from; an edited skin is seen at the
// next start even when its size and time stay; a damaged entry is made again; a cache folder that
// cannot be made leaves the skins parsed.

#include <gtest/gtest.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMetaProperty>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/skin_cache.h"
#include "ui/skin_loader.h"
#include "ui/skin_parts.h"

namespace kestrova::ui::test {
namespace {

namespace fs = std::filesystem;

// Every comparable property of every object of a built window, by the object's path (pointers,
// which differ between any two windows, left out).
using WindowDescription = std::vector<std::pair<std::string, QVariant>>;

void describe(const QObject& object, const std::string& path, WindowDescription& out)
{
    const QMetaObject& meta = *object.metaObject();
    const std::string here = path + "/" + meta.className() + ":" + object.objectName().toStdString();
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QVariant value = meta.property(i).read(&object);
        const QMetaType type = value.metaType();
        if (type.isEqualityComparable() && !(type.flags() & (QMetaType::IsPointer | QMetaType::PointerToQObject)))
            out.emplace_back(here + "." + meta.property(i).name(), value);
    }
    for (const QByteArray& name : object.dynamicPropertyNames())
        out.emplace_back(here + "." + name.toStdString(), object.property(name.constData()));
    for (const QObject* child : object.children())
        describe(*child, here, out);
}

WindowDescription built(SkinLoader& loader, const QString& skin)
{
    const LoadedSkin loaded = loader.load(skin);
    if (!loaded.root) {
        ADD_FAILURE() << loaded.status.error().toStdString();
        return {};
    }
    WindowDescription description;
    describe(*loaded.root, "", description);
    return description;
}

// The properties in which two windows differ, one line each.
std::string differences(const WindowDescription& a, const WindowDescription& b)
{
    if (a.size() != b.size())
        return "the windows have " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " properties";
    std::string found;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].first == b[i].first && a[i].second == b[i].second)
            continue;
        QString line;
        QDebug(&line) << a[i].second << b[i].second;
        found += a[i].first + " / " + b[i].first + ": " + line.toStdString() + "\n";
    }
    return found;
}

// Builds skin from folder without a cache, then twice with one (the entry made, then read back):
// the three windows are the same, and reading the entry back does not write it again.
void expectTheKeptFormBuildsTheSameWindow(const QString& folder, const QString& skin, const fs::path& cache)
{
    SCOPED_TRACE(skin.toStdString());
    SkinLoader parsing(folder);
    const WindowDescription parsed = built(parsing, skin);
    ASSERT_FALSE(parsed.empty());

    SkinLoader first(folder);
    first.useCache(cache);
    const WindowDescription made = built(first, skin);
    const fs::path entry = SkinCache(cache).entryFile(first.absolutePath(skin));
    ASSERT_TRUE(fs::is_regular_file(entry));
    const fs::file_time_type written = fs::last_write_time(entry);

    SkinLoader second(folder);
    second.useCache(cache);
    const WindowDescription kept = built(second, skin);
    EXPECT_EQ(fs::last_write_time(entry), written);

    EXPECT_EQ(differences(parsed, made), "");
    EXPECT_EQ(differences(parsed, kept), "");
}

TEST(SkinCache, EveryShippedSkinBuildsTheSameWindowFromItsKeptForm)
{
    kestrova::test::TempDir cache;
    const QDir res(QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
    QDirIterator it(res.path(), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int forms = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (path.contains(QLatin1String("/lan/")) || !file.open(QIODevice::ReadOnly) || !file.readAll().contains("<ui "))
            continue; // a language file or a menu description, not a Designer form
        expectTheKeptFormBuildsTheSameWindow(res.path(), res.relativeFilePath(path), cache.path());
        ++forms;
    }
    EXPECT_GT(forms, 5);
}

// What the reduced form must keep: white space that is a text's whole content or part of it,
// character data, entities, and a file's own encoding; comments and indentation it drops.
TEST(SkinCache, TextsThatAreWhiteSpaceOrCharacterDataOrInAnotherEncodingSurviveTheKeptForm)
{
    kestrova::test::TempDir folder;
    {
        std::ofstream out(folder / "odd.xml", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
               "<!-- a comment the loader skips -->\n"
               "<ui version=\"4.0\">\n <class>T</class>\n <widget class=\"QWidget\" name=\"T\">\n"
               "  <property name=\"windowTitle\"><string>caf\xe9 &amp; &#x263A;</string></property>\n"
               "  <layout class=\"QVBoxLayout\">\n"
               "   <item><widget class=\"QLabel\" name=\"space\"><property name=\"text\"><string> </string></property></widget></item>\n"
               "   <item><widget class=\"QLabel\" name=\"cdata\"><property name=\"text\"><string><![CDATA[<b>x</b>  y]]></string></property></widget></item>\n"
               "   <item><widget class=\"QLabel\" name=\"lines\"><property name=\"text\"><string>a\n  b </string></property></widget></item>\n"
               "  </layout>\n </widget>\n</ui>\n";
    }
    const QString skins = QString::fromStdString(folder.path().string());
    expectTheKeptFormBuildsTheSameWindow(skins, QStringLiteral("odd.xml"), folder / "cache");

    SkinLoader loader(skins);
    loader.useCache(folder / "cache");
    const LoadedSkin kept = loader.load(QStringLiteral("odd.xml"));
    ASSERT_TRUE(kept.root) << kept.status.error().toStdString();
    EXPECT_EQ(kept.root->windowTitle(), QString::fromUtf8("caf\u00e9 & \u263a"));
    EXPECT_EQ(kept.root->findChild<QLabel*>(QStringLiteral("cdata"))->text(), QStringLiteral("<b>x</b>  y"));
    EXPECT_EQ(kept.root->findChild<QLabel*>(QStringLiteral("lines"))->text(), QStringLiteral("a\n  b "));
}

// The window leaves the sections that start hidden for later, found in the form it is built from:
// the kept form has the same ones, with the same controls in each.
TEST(SkinCache, TheKeptFormLeavesTheSamePartsForLater)
{
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/res/MS/MS_5/ms_5_page.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray skin = file.readAll();
    QStringList names;
    const QRegularExpression widget(QStringLiteral("<widget class=\"[^\"]+\" name=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& match : widget.globalMatch(QString::fromUtf8(skin)))
        names.append(match.captured(1));
    ASSERT_GT(names.size(), 50);

    LaterParts fromSkin(skin, names);
    LaterParts fromForm(reducedSkinForm(skin), names);
    ASSERT_FALSE(fromSkin.names().isEmpty());
    EXPECT_EQ(fromForm.names(), fromSkin.names());
    const QStringList later = fromSkin.names();
    for (const QString& name : later) {
        const std::optional<SkinPart> a = fromSkin.take(name);
        const std::optional<SkinPart> b = fromForm.take(name);
        ASSERT_EQ(a.has_value(), b.has_value()) << name.toStdString();
        if (a) {
            EXPECT_EQ(b->controls, a->controls) << name.toStdString();
        }
    }
}

std::string labelForm(const std::string& text, const std::string& layout = "QVBoxLayout")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>T</class>\n"
           " <widget class=\"QWidget\" name=\"T\">\n  <layout class=\"" + layout + "\">\n   <item>\n"
           "    <widget class=\"QLabel\" name=\"label\">\n     <property name=\"text\">\n"
           "      <string>" + text + "</string>\n     </property>\n    </widget>\n   </item>\n"
           "  </layout>\n </widget>\n</ui>\n";
}

// One skin file, "t.xml", and the cache folder beside it.
class SkinCacheTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(skins_); }

    void writeSkin(const std::string& text) const { std::ofstream(skins_ / "t.xml", std::ios::binary) << text; }
    QString skinPath() const { return QString::fromStdString((skins_ / "t.xml").string()); }
    fs::path entry() const { return SkinCache(cache).entryFile(skinPath()); }

    // What a start shows: the label's text, or "failure: " and why.
    std::string shown() const
    {
        SkinLoader loader(QString::fromStdString(skins_.string()));
        loader.useCache(cache);
        const LoadedSkin loaded = loader.load(QStringLiteral("t.xml"));
        if (!loaded.root)
            return "failure: " + loaded.status.error().toStdString();
        const QLabel* label = loaded.root->findChild<QLabel*>(QStringLiteral("label"));
        return label ? label->text().toStdString() : "no label";
    }

    // Whether the entry now holds a form for the skin file as it is.
    bool entryMatchesTheSkin() const
    {
        QFile file(skinPath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const std::optional<SkinFileStamp> stamp = skinFileStamp(skinPath(), file.readAll());
        return stamp && SkinCache(cache).find(skinPath(), *stamp).has_value();
    }

    kestrova::test::TempDir folder_;
    fs::path skins_ = folder_ / "res";
    fs::path cache = folder_ / "cache";
};

TEST_F(SkinCacheTest, AnEntryThatMatchesTheSkinIsWhatTheWindowIsBuiltFrom)
{
    writeSkin(labelForm("AAAA"));
    QFile file(skinPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<SkinFileStamp> stamp = skinFileStamp(skinPath(), file.readAll());
    ASSERT_TRUE(stamp);
    SkinCache(cache).store(skinPath(), *stamp, QByteArray::fromStdString(labelForm("kept")));
    EXPECT_EQ(shown(), "kept");
}

struct Edit {
    const char* name;
    std::string skin;
    bool keepsSizeAndTime;
    std::string shown; // what the label shows, or the start of the failure
};
void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

class SkinEditTest : public SkinCacheTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(SkinEditTest, IsShownAtTheNextStart)
{
    writeSkin(labelForm("AAAA"));
    ASSERT_EQ(shown(), "AAAA");
    ASSERT_TRUE(fs::is_regular_file(entry()));
    const fs::path skin = skins_ / "t.xml";
    const fs::file_time_type before = fs::last_write_time(skin);
    const std::uintmax_t size = fs::file_size(skin);

    writeSkin(GetParam().skin);
    if (GetParam().keepsSizeAndTime) {
        fs::last_write_time(skin, before);
        ASSERT_EQ(fs::file_size(skin), size);
    }
    for (int start = 0; start < 2; ++start)
        EXPECT_EQ(shown().substr(0, GetParam().shown.size()), GetParam().shown) << "start " << start;
}

INSTANTIATE_TEST_SUITE_P(
    SkinCache, SkinEditTest,
    ::testing::Values(Edit{"OtherBytesOfTheSameSizeAndTime", labelForm("BBBB"), true, "BBBB"},
                      Edit{"ALongerText", labelForm("BBBBBBBB"), false, "BBBBBBBB"},
                      Edit{"ABrokenSkinOfTheSameSizeAndTime", labelForm("AAAA", "QVBoxLayouX"), true, "failure: "}),
    [](const auto& param) { return std::string(param.param.name); });

struct Damage {
    const char* name;
    void (*apply)(std::vector<char>& entry);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class SkinCacheDamageTest : public SkinCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SkinCacheDamageTest, IsIgnoredAndMadeAgain)
{
    writeSkin(labelForm("AAAA"));
    ASSERT_EQ(shown(), "AAAA");
    std::vector<char> bytes;
    {
        std::ifstream in(entry(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().apply(bytes);
    std::ofstream(entry(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    EXPECT_EQ(shown(), "AAAA");
    EXPECT_TRUE(entryMatchesTheSkin());
}

void changeTheText(std::vector<char>& entry)
{
    const std::string text = "AAAA";
    const auto at = std::search(entry.begin(), entry.end(), text.begin(), text.end());
    ASSERT_NE(at, entry.end());
    std::fill_n(at, text.size(), 'Z');
}

INSTANTIATE_TEST_SUITE_P(
    SkinCache, SkinCacheDamageTest,
    ::testing::Values(Damage{"Truncated", [](std::vector<char>& e) { e.resize(e.size() - 10); }},
                      Damage{"CutToItsHeader", [](std::vector<char>& e) { e.resize(kSkinCacheHeaderBytes); }},
                      Damage{"WithBytesAfterTheForm", [](std::vector<char>& e) { e.push_back('\n'); }},
                      Damage{"ItsFormChanged", changeTheText},
                      Damage{"OfAnotherVersion", [](std::vector<char>& e) { e[8] = static_cast<char>(kSkinCacheVersion + 1); }},
                      Damage{"Empty", [](std::vector<char>& e) { e.clear(); }},
                      Damage{"NotAnEntry", [](std::vector<char>& e) { e.assign({'<', 'u', 'i', '>'}); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SkinCacheTest, ACacheFolderThatCannotBeMadeLeavesTheSkinParsed)
{
    std::ofstream(folder_ / "file") << "in the way";
    cache = folder_ / "file" / "skins";
    writeSkin(labelForm("AAAA"));
    EXPECT_EQ(shown(), "AAAA");
    writeSkin(labelForm("BBBB"));
    EXPECT_EQ(shown(), "BBBB");
    EXPECT_TRUE(fs::is_regular_file(folder_ / "file"));
}

} // namespace
} // namespace kestrova::ui::test
