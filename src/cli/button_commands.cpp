// button list, button set FILE.pro SLOT FUNCTION, button set --profile NAME SLOT FUNCTION: the
// functions of the assignment menu by name, so that scripts and support can set a button without
// the window, under the same rule that one of buttons 1 to 16 stays a left click.

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/program_profiles.h"
#include "page/button_function_names.h"
#include "profiles/profile_file.h"
#include "protocol/button_functions.h"
#include "platform/platform_store_files.h"

namespace kestrova::cli {

namespace {

constexpr char kButtonUsage[] =
    "kestrova-ctl: usage: button list | button set FILE.pro SLOT FUNCTION | button set --profile NAME SLOT FUNCTION\n";

int buttonList(std::ostream& out)
{
    for (const NamedButtonFunction& f : namedButtonFunctions())
        out << f.name << " " << static_cast<int>(f.code) << "\n";
    out << kShortcutPrefix << "[ctrl+][shift+][alt+][win+]KEY " << static_cast<int>(kFunctionShortcut) << "\n";
    return kExitOk;
}

// The refusal's words, and the exit code a function or slot the tool cannot take has.
int refused(ButtonChangeRefusal refusal, const std::string& slot, const std::string& function, std::ostream& err)
{
    err << "kestrova-ctl: " << buttonChangeRefusalText(refusal, slot, function)
        << (refusal == ButtonChangeRefusal::NoSuchFunction ? "; 'kestrova-ctl button list' names them all" : "") << "\n";
    return refusal == ButtonChangeRefusal::LastLeftClick ? kExitBreaksRules : kExitUsage;
}

int buttonSet(const Args& allArgs, std::ostream& out, std::ostream& err)
{
    Args args = allArgs;
    const bool direct = takeOption(args, "--direct");
    const bool programProfile = !args.empty() && args[0] == "--profile";
    if (programProfile)
        args.erase(args.begin());
    if (args.size() != 3) {
        err << kButtonUsage;
        return kExitUsage;
    }
    const std::string& target = args[0];
    const std::string& slotText = args[1];
    const std::string& function = args[2];
    std::size_t slot = 0;
    if (std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot).ptr != slotText.data() + slotText.size() ||
        slot < 1 || slot > kButtonCount)
        return refused(ButtonChangeRefusal::NoSuchButton, slotText, function, err);
    ButtonChangeRefusal refusal{};
    const std::optional<ButtonFunctionChoice> choice = parseButtonFunction(function, &refusal);
    if (!choice)
        return refused(refusal, slotText, function, err);
    if (programProfile)
        return setProgramButton(target, slot, slotText, function, direct, out, err);

    std::string error;
    std::optional<ProfileConfig> record = readProfileFile(PlatformStoreFiles{}, target, &error);
    if (!record) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    if (const auto broken = setButtonFunction(*record, slot, *choice))
        return refused(*broken, slotText, function, err);
    if (!writeProfileFile(PlatformStoreFiles{}, target, *record, &error)) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    out << "button " << slot << ": " << function << "\n";
    return kExitOk;
}

} // namespace

int buttonCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && args[0] == "list")
        return buttonList(out);
    if (!args.empty() && args[0] == "set")
        return buttonSet(Args(args.begin() + 1, args.end()), out, err);
    err << kButtonUsage;
    return kExitUsage;
}

} // namespace kestrova::cli
