#pragma once
// Compares a profile that was applied with what the mouse reported back, field by field, for
// the settings the read-back carries, each as the mouse holds it after the apply.

#include <string>
#include <string_view>
#include <vector>

#include "protocol/job_results.h"
#include "protocol/profile_config.h"

namespace kestrova {

// Calls visit(group, name, member) for every field the read-back decoders write, and no other,
// each with the block that carries it. The names are those of FieldDifference::field (an
// indexed field without its index).
template <class Visit>
void forEachReadBackField(Visit&& visit)
{
    visit(ReadGroup::Polling, std::string_view("pollingRate"), &ProfileConfig::pollingRate);
    visit(ReadGroup::Polling, std::string_view("highSpeedPollingRate"), &ProfileConfig::highSpeedPollingRate);
    visit(ReadGroup::Dpi, std::string_view("liftOffDistance"), &ProfileConfig::liftOffDistance);
    visit(ReadGroup::Dpi, std::string_view("rippleControl"), &ProfileConfig::rippleControl);
    visit(ReadGroup::Dpi, std::string_view("angleSnap"), &ProfileConfig::angleSnap);
    visit(ReadGroup::Dpi, std::string_view("motionSync"), &ProfileConfig::motionSync);
    visit(ReadGroup::Dpi, std::string_view("stageEnabled"), &ProfileConfig::stageEnabled);
    visit(ReadGroup::Dpi, std::string_view("dpiValue"), &ProfileConfig::dpiValue);
    visit(ReadGroup::Dpi, std::string_view("dpiValueCopy"), &ProfileConfig::dpiValueCopy);
    visit(ReadGroup::Dpi, std::string_view("currentStage"), &ProfileConfig::currentStage);
    visit(ReadGroup::Dpi, std::string_view("dpiColour"), &ProfileConfig::dpiColour);
    visit(ReadGroup::Lighting, std::string_view("lightMode"), &ProfileConfig::lightMode);
    visit(ReadGroup::Lighting, std::string_view("breathSpeed"), &ProfileConfig::breathSpeed);
    visit(ReadGroup::Lighting, std::string_view("lightBrightness"), &ProfileConfig::lightBrightness);
    visit(ReadGroup::Lighting, std::string_view("sleepTimer"), &ProfileConfig::sleepTimer);
    visit(ReadGroup::Lighting, std::string_view("lightColour"), &ProfileConfig::lightColour);
    visit(ReadGroup::Lighting, std::string_view("lightOffTimer"), &ProfileConfig::lightOffTimer);
    visit(ReadGroup::Lighting, std::string_view("debounceTime"), &ProfileConfig::debounceTime);
}

struct FieldDifference {
    std::string field; // e.g. "dpiValue[3]", "lightColour"
    std::string applied;
    std::string readBack;

    friend bool operator==(const FieldDifference&, const FieldDifference&) = default;
};

// overBluetooth: the polling rate is not written over Bluetooth, so it is not compared there.
// Not compared anywhere: the high-speed polling rate (no report carries it), the second DPI
// table (never sent) and stages whose value cannot be carried (below one unit of 50 DPI).
std::vector<FieldDifference> compareReadBack(const ProfileConfig& applied, const ProfileConfig& readBack,
                                             bool overBluetooth);

// The read-back block a field of compareReadBack belongs to.
ReadGroup readGroupOf(const FieldDifference& difference);
// The groups the differences fall in, each once, in the order polling, DPI, lighting.
std::vector<ReadGroup> readGroupsOf(const std::vector<FieldDifference>& differences);
// Copies the fields the read-back of `group` writes (and no other) from `from` into `to`.
void copyReadGroup(ReadGroup group, const ProfileConfig& from, ProfileConfig& to);

// A read-back leaves a block's fields alone when the mouse does not answer for it. Marking them
// first with values no answer can hold tells afterwards which blocks really came back.
void markReadBackFieldsUnread(ProfileConfig& config);
// The blocks ("polling", "dpi", "lighting") whose fields still hold the marks.
std::vector<std::string> unreadBlocks(const ProfileConfig& config);

} // namespace kestrova
