#include <ostream>

#include "cli/commands.h"
#include "cli/english_texts.h"
#include "cli/profile_view.h"
#include "macros/key_code_table.h"
#include "macros/macro_file.h"

namespace kestrova::cli {

namespace {

const char* kindName(std::uint8_t kind)
{
    switch (kind) {
    case ACTION_MOVE: return "move";
    case ACTION_PRESS: return "press";
    case ACTION_RELEASE: return "release";
    default: return "unknown";
    }
}

std::string mouseButtonName(std::uint8_t code)
{
    switch (code) {
    case CODE_MOUSE_LEFT: return "left button";
    case CODE_MOUSE_RIGHT: return "right button";
    case CODE_MOUSE_MIDDLE: return "middle button";
    case CODE_MOUSE_BACK: return "back button";
    case CODE_MOUSE_FORWARD: return "forward button";
    default: return {};
    }
}

OutputTree macroTree(const MacroRecord& m)
{
    EnglishTexts texts;
    const UsKeyboardLayout layout;
    OutputTree t;
    t.add("name", utf16ToUtf8(macroName(m)));
    t.add("actionCount", static_cast<std::int64_t>(m.actionCount));
    t.add("size", macroSize(m.actions, m.actionCount));
    t.add("importedRepeat", static_cast<std::int64_t>(m.importedRepeat));
    OutputTree actions = OutputTree::list();
    for (std::size_t i = 0; i < m.actionCount && i < m.actions.size(); ++i) {
        const MacroAction& a = m.actions[i];
        OutputTree item;
        item.add("kind", kindName(a.kind));
        if (a.kind == ACTION_MOVE) {
            item.add("x", a.moveX);
            item.add("y", a.moveY);
        } else {
            std::string name = mouseButtonName(a.code);
            if (name.empty())
                name = utf16ToUtf8(keyDisplayName(a.code, layout, texts));
            item.add("code", static_cast<int>(a.code));
            item.add("key", name);
        }
        item.add("delay", static_cast<int>(a.delay));
        actions.push(std::move(item));
    }
    t.add("actions", std::move(actions));
    return t;
}

} // namespace

int macroCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    std::string file;
    bool json = false;
    bool usage = args.empty() || args[0] != "show";
    for (std::size_t i = 1; !usage && i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (file.empty())
            file = args[i];
        else
            usage = true;
    }
    if (usage || file.empty()) {
        err << "kestrova-ctl: usage: macro show FILE.macro [--json]\n";
        return kExitUsage;
    }
    std::string error;
    const auto macro = readMacroFile(file, &error);
    if (!macro) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    const OutputTree tree = macroTree(*macro);
    out << (json ? tree.json() + "\n" : tree.text());
    return kExitOk;
}

} // namespace kestrova::cli
