// Settings reports as the mouse takes them: valid ones change its state, bad ones are refused,
// counted and change nothing.

#include <functional>

#include "sim_rig.h"

namespace kestrova::test {
namespace {

ByteVector dpiReport()
{
    ByteVector r(56, 0);
    r[0] = 0x04;
    r[1] = 0x38;
    r[2] = 0x01;
    r[3] = 0x10; // lift-off 1, ripple 0
    r[4] = 0x11; // angle snap 1, motion sync 1
    r[5] = 0x3F; // stages 1 to 6
    const ByteVector low{0x90, 0x20, 0x40, 0x80, 0x00, 0x00, 0x00, 0x90};
    const ByteVector high{0x01, 0x03, 0x06, 0x0C, 0x19, 0x32, 0x64, 0x65};
    for (std::size_t i = 0; i < 8; ++i) {
        r[8 + i] = low[i];
        r[16 + i] = high[i];
        r[25 + 3 * i] = static_cast<std::uint8_t>(10 * i);
        r[26 + 3 * i] = static_cast<std::uint8_t>(20 * i);
        r[27 + 3 * i] = static_cast<std::uint8_t>(30 * i);
    }
    r[24] = 3;
    r[49] = 1;
    return sealed(r, 50);
}

ByteVector lightingReport()
{
    return sealed({0x05, 0x0F, 0x01, 0x05, 0x13, 0xFA, 0x12, 0x34, 0x56, 0x07, 0x09, 0, 0, 0, 0}, 11);
}

ByteVector pollingReport() { return {0x06, 0x09, 0x01, 0x04, 0xFB, 0, 0, 0, 0}; }

ByteVector prologue() { return {0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0}; }

ByteVector buttonReport()
{
    ByteVector r(59, 0);
    r[0] = 0x08;
    r[1] = 0x3B;
    r[2] = 0x01;
    for (std::size_t b = 0; b < 18; ++b) {
        r[3 + 3 * b] = static_cast<std::uint8_t>(b + 1);
        r[4 + 3 * b] = static_cast<std::uint8_t>(b);
        r[5 + 3 * b] = static_cast<std::uint8_t>(2 * b);
    }
    r[3] = 17; // button 1: Ctrl+Shift+A
    r[4] = 3;
    r[5] = 4;
    r[6] = 18; // button 2: the macro from page 5
    r[7] = 0;
    r[8] = 5;
    return sealed(r, 57);
}

// A macro page whose events are one press of key 4 held 10 ms.
ByteVector macroPage(std::uint8_t page)
{
    ByteVector r(131, 0);
    r[0] = 0x09;
    r[1] = 0x83;
    r[2] = page;
    r[3] = 2;  // mode
    r[7] = 3;  // repeat
    r[28] = 1; // units
    r[29] = 10;
    r[30] = 4;
    return sealed(r, 129);
}

ByteVector with(ByteVector r, std::size_t at, std::uint8_t value)
{
    r[at] = value;
    return r;
}

ByteVector cut(ByteVector r, std::size_t size)
{
    r.resize(size);
    return r;
}

class ReportIntake : public SimRig {
protected:
    void SetUp() override { connectCable(); }
};

struct ValidCase {
    const char* name;
    ByteVector report;
    std::function<void(const DeviceState&)> check;
};

TEST_F(ReportIntake, ValidReportsChangeTheState)
{
    const std::vector<ValidCase> cases{
        {"prologue", prologue(), [](const DeviceState& s) { EXPECT_EQ(s, factoryState()); }},
        {"dpi", dpiReport(),
         [](const DeviceState& s) {
             const std::vector<std::uint16_t> dpi{400, 800, 1600, 3200, 6400, 12800, 25600, 26000};
             for (std::size_t i = 0; i < 8; ++i) {
                 EXPECT_EQ(s.stages[i].dpi, dpi[i]) << "stage " << i + 1;
                 EXPECT_EQ(s.stages[i].enabled, i < 6) << "stage " << i + 1;
                 EXPECT_EQ(s.stages[i].colour, (Rgb{static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(20 * i),
                                                    static_cast<std::uint8_t>(30 * i)}));
             }
             EXPECT_EQ(s.activeStage, 3);
             EXPECT_EQ(s.sensor, (SensorOptions{1, 0, 1, 1}));
         }},
        {"lighting", lightingReport(),
         [](const DeviceState& s) {
             EXPECT_EQ(s.lighting, (LightingSetting{5, 0x0A, 3, Rgb{0x12, 0x34, 0x56}}));
             EXPECT_EQ(s.sleepTimer, 0x1F);
             EXPECT_EQ(s.lightOffTimer, 7);
             EXPECT_EQ(s.debounce, 9);
         }},
        {"polling", pollingReport(), [](const DeviceState& s) { EXPECT_EQ(s.pollingInterval, 4); }},
        {"buttons", buttonReport(),
         [](const DeviceState& s) {
             EXPECT_EQ(s.buttons[0], (ButtonTriple{17, 3, 4}));
             EXPECT_EQ(s.buttons[1], (ButtonTriple{18, 0, 5}));
             EXPECT_EQ(s.buttons[17], (ButtonTriple{18, 17, 34}));
         }},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        mouse.setState(factoryState());
        mouse.clearLog();
        EXPECT_TRUE(transferred(cable.setFeature(c.report)));
        c.check(mouse.state());
        EXPECT_EQ(mouse.acceptedCount(), 1);
        EXPECT_EQ(mouse.refusedCount(), 0);
        ASSERT_EQ(mouse.log().size(), 1u);
        EXPECT_EQ(mouse.log()[0].bytes, c.report);
    }
}

struct BadCase {
    const char* name;
    ByteVector report;
    const char* reason; // a part of the logged reason
};

TEST_F(ReportIntake, BadReportsAreRefusedCountedAndChangeNothing)
{
    auto dpi = dpiReport();
    const std::vector<BadCase> cases{
        {"dpi checksum", with(dpi, 51, static_cast<std::uint8_t>(dpi[51] + 1)), "checksum"},
        {"dpi length byte", with(dpi, 1, 0x37), "length byte"},
        {"dpi page byte", with(dpi, 2, 0x02), "page byte"},
        {"dpi cut short", cut(dpi, 55), "size"},
        {"dpi stage 0", sealed(with(dpi, 24, 0), 50), "current stage"},
        {"lighting checksum", with(lightingReport(), 12, 0), "checksum"},
        {"lighting length byte", sealed(with(lightingReport(), 1, 0x0E), 11), "length byte"},
        {"polling complement", ByteVector{0x06, 0x09, 0x01, 0x04, 0xFA, 0, 0, 0, 0}, "complement"},
        {"polling code", ByteVector{0x06, 0x09, 0x01, 0x03, 0xFC, 0, 0, 0, 0}, "interval code"},
        {"polling page", ByteVector{0x06, 0x09, 0x00, 0x04, 0xFB, 0, 0, 0, 0}, "page byte"},
        {"buttons checksum", with(buttonReport(), 58, 0), "checksum"},
        {"prologue byte", with(prologue(), 4, 0x02), "byte 4"},
        {"unknown id", ByteVector{0x07, 0x09, 0x01, 0, 0, 0, 0, 0, 0}, "unknown report id"},
        {"whole macro page on the cable", macroPage(1), "chunks"},
        {"query for buttons", ByteVector{0xA0, 0x08, 0x3B, 0, 1, 0, 0, 0}, "cannot be read back"},
        {"query length", ByteVector{0xA0, 0x04, 0x37, 0, 1, 0, 0, 0}, "asks for 55 bytes"},
        {"query value", ByteVector{0xA0, 0x05, 0x0F, 0, 2, 0, 0, 0}, "query value"},
    };
    int refusals = 0;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(transferred(cable.setFeature(c.report))); // the cable carried it; the mouse threw it away
        EXPECT_EQ(mouse.state(), factoryState());
        EXPECT_EQ(mouse.refusedCount(), ++refusals);
        const auto entry = mouse.log().back();
        EXPECT_EQ(entry.outcome, Outcome::Refused);
        EXPECT_NE(entry.reason.find(c.reason), std::string::npos) << entry.reason;
        EXPECT_EQ(entry.bytes, c.report);
    }
    EXPECT_EQ(mouse.acceptedCount(), 0);
}

TEST_F(ReportIntake, MacroPageArrivesInThreeChunks)
{
    const ByteVector page = macroPage(5);
    for (const ByteVector& chunk : chunksOf(page))
        EXPECT_TRUE(transferred(cable.setFeature(chunk)));
    const auto pages = mouse.state().macroPages;
    ASSERT_EQ(pages.count(5), 1u);
    EXPECT_TRUE(std::equal(pages.at(5).begin(), pages.at(5).end(), page.begin() + 3));
    EXPECT_EQ(mouse.acceptedCount(), 3);
    EXPECT_EQ(mouse.refusedCount(), 0);
}

struct ChunkCase {
    const char* name;
    std::function<std::vector<ByteVector>(std::vector<ByteVector>)> arrange;
    int refused;
};

TEST_F(ReportIntake, MacroChunksOutOfShapeLeaveThePageUnstored)
{
    const std::vector<ChunkCase> cases{
        {"chunk 1 first", [](auto c) { return std::vector<ByteVector>{c[1], c[0], c[2]}; }, 2},
        {"chunk 1 missing", [](auto c) { return std::vector<ByteVector>{c[0], c[2]}; }, 1},
        {"last chunk with full length", [](auto c) { return std::vector<ByteVector>{c[0], c[1], with(c[2], 1, 0x40)}; }, 1},
        {"first chunk with short length", [](auto c) { return std::vector<ByteVector>{with(c[0], 1, 0x0C), c[1], c[2]}; }, 3},
        {"chunks of two pages", [](auto c) { return std::vector<ByteVector>{c[0], with(c[1], 2, 6), c[2]}; }, 2},
        {"page checksum", [](auto c) { return std::vector<ByteVector>{c[0], c[1], with(c[2], 11, 0)}; }, 1},
        {"chunk number 3", [](auto c) { return std::vector<ByteVector>{c[0], c[1], with(c[2], 3, 3)}; }, 1},
        {"chunk of 63 bytes", [](auto c) { return std::vector<ByteVector>{c[0], c[1], cut(c[2], 63)}; }, 1},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        mouse.setState(factoryState());
        mouse.clearLog();
        // A chunk 0 on its own resets whatever the previous case left half done.
        for (const ByteVector& chunk : c.arrange(chunksOf(macroPage(5))))
            cable.setFeature(chunk);
        EXPECT_TRUE(mouse.state().macroPages.empty());
        EXPECT_EQ(mouse.refusedCount(), c.refused);
    }
}

TEST_F(ReportIntake, BluetoothTakesWholeMacroPagesAndRefusesChunks)
{
    mouse.setBluetooth(true);
    const std::string service = bluetoothServicePath();
    EXPECT_TRUE(gatt.write(service, kGattWriteCharacteristic, macroPage(9)));
    EXPECT_EQ(mouse.state().macroPages.count(9), 1u);

    EXPECT_TRUE(gatt.write(service, kGattWriteCharacteristic, chunksOf(macroPage(10))[0]));
    EXPECT_EQ(mouse.state().macroPages.count(10), 0u);
    EXPECT_EQ(mouse.refusedCount(), 1);

    EXPECT_TRUE(gatt.write(service, kGattWriteCharacteristic, with(macroPage(11), 130, 0)));
    EXPECT_EQ(mouse.state().macroPages.count(11), 0u);
    EXPECT_EQ(mouse.refusedCount(), 2);
}

TEST_F(ReportIntake, FourKilohertzReceiverTakesNoSettings)
{
    const int id = mouse.addReceiver(Link::Receiver4kA);
    const HidHandle out = open(id, CollectionRole::Output);
    ASSERT_NE(out, 0u);
    ByteVector dpi = dpiReport();
    dpi.resize(64, 0);
    EXPECT_EQ(hid.write(out, dpi), 64);
    EXPECT_EQ(mouse.state(), factoryState());
    EXPECT_EQ(mouse.refusedCount(), 1);
    EXPECT_NE(mouse.log().back().reason.find("length byte"), std::string::npos);
}

} // namespace
} // namespace kestrova::test
