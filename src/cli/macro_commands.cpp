/*
 * Carries out the tool's macro subcommands, with results on one stream, messages on the other and
 * an exit code as the return value. Showing a macro needs only the named file. Listing, exporting
 * and importing first look for the running program and hand it the work; without one, or with
 * --direct, they load the macro store and do the same work here. Both routes print alike, so a
 * caller can't tell from a successful result which one was taken. Only the import writes to the
 * store, and on the store route it must hold the store lock before loading.
 */
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/english_texts.h"
#include "cli/profile_view.h"
#include "cli/store_writing.h"
#include "macros/key_code_table.h"
#include "macros/macro_file.h"
#include "macros/macro_list.h"
#include "platform/program_folders.h"
#include "platform/platform_store_files.h"
#include "service/service_client.h"

namespace kestrova::cli {

namespace {

// A kind outside the three known ones is still shown: macroTree prints it as "unknown" and, since
// it is not a move, lists its code and key.
const char* kindName(std::uint8_t kind)
{
    switch (kind) {
    case ACTION_MOVE: return "move";
    case ACTION_PRESS: return "press";
    case ACTION_RELEASE: return "release";
    default: return "unknown";
    }
}

// An empty name means the code is none of these five buttons; macroTree then looks it up as a
// keyboard key.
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

// Builds the one tree that showMacroFile prints as JSON or as text, so both forms carry the same
// fields.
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
    // The stored count is not trusted as an index limit: if it exceeds the array, the loop stops
    // at the array's end, while actionCount above still shows the stored number.
    for (std::size_t i = 0; i < m.actionCount && i < m.actions.size(); ++i) {
        const MacroAction& a = m.actions[i];
        OutputTree item;
        item.add("kind", kindName(a.kind));
        // A move has coordinates and no code; the other kinds have a code and its name. The delay
        // is added for both.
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

// macro show FILE.macro [--json]
int showMacroFile(const Args& args, std::ostream& out, std::ostream& err)
{
    std::string file;
    bool json = false;
    bool usage = false;
    // Starts at 1 because args[0] is the subcommand itself. The flag and the file may come in
    // either order; a second word that is not --json ends the loop as a usage error.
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
    const auto macro = readMacroFile(PlatformStoreFiles{}, file, &error);
    if (!macro) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    const OutputTree tree = macroTree(*macro);
    out << (json ? tree.json() + "\n" : tree.text());
    return kExitOk;
}

// The program's own macros, in the Data folder it uses. A reader leaves a store it cannot use
// where it is; a writer moves it aside, as the program does, and starts from no macros.
std::optional<MacroList> loadStore(const StoreFiles& files, MacroList::Unusable unusable, std::ostream& err)
{
    MacroList list(files, MacroList::filePathIn(files, dataFolder()));
    std::string error;
    if (list.loadMacroList(&error, unusable))
        return list;
    // Loading failed. With nothing moved aside there is no list to work on, so the caller gets
    // none and must stop; this also covers a writer whose unusable store stayed where it was.
    if (list.movedAside().empty()) {
        err << "kestrova-ctl: the macros in " << list.filePath().string() << " cannot be used: " << error << "\n";
        return std::nullopt;
    }
    err << "kestrova-ctl: the macros in " << list.filePath().string() << " could not be used (" << error
        << "); they were kept as " << list.movedAside().string() << ", and the macros start anew\n";
    // The old file has been kept under another name, so the list is returned although loading
    // failed, and an import can go on with it.
    return list;
}

using namespace std::chrono_literals;

// While the program runs it owns the macros: list, import and export go through it, so that
// what the tool adds is in the program's list and its next save keeps it.
std::optional<service::ServiceClient> runningProgram(bool direct)
{
    // Gives the same answer as when no program is found, so callers need a single test to choose
    // between the program and the store.
    if (direct)
        return std::nullopt;
    return service::ServiceClient::ifRunning(30s);
}

std::string absolutePath(const std::string& path)
{
    // The program may run in another working directory, where a relative path would name a
    // different file. With the error code overload a failure does not throw but gives an empty
    // path.
    std::error_code ec;
    return std::filesystem::absolute(path, ec).string();
}

// A failed call to the program: its message, and the exit code its error stands for.
int programFailed(const service::CallFailure& f, int badFileCode, std::ostream& err)
{
    err << "kestrova-ctl: " << (f.message.empty() ? f.name : f.message) << "\n";
    // Without an error value there is nothing to map, so the general failure code is used.
    if (!f.error)
        return kExitFailure;
    // A bad file is the one case whose code depends on the command: an import passes
    // kExitNotAMacroFile, the same code it returns when it rejects the file itself, while list and
    // export pass the general failure.
    switch (*f.error) {
    case service::ServiceError::NoSuchMacro: return kExitNoSuchMacro;
    case service::ServiceError::BadFile: return badFileCode;
    case service::ServiceError::Busy: return kExitStoresBusy;
    default: return kExitFailure;
    }
}

// Serves both routes of listMacros, which is why it takes summaries and not stored records. In
// text form an empty list prints nothing.
void printMacroList(const std::vector<service::MacroSummary>& list, bool json, std::ostream& out)
{
    if (json) {
        OutputTree macros = OutputTree::list();
        for (const service::MacroSummary& m : list) {
            OutputTree item;
            item.add("name", m.name);
            item.add("actionCount", static_cast<std::int64_t>(m.actionCount));
            item.add("size", static_cast<int>(m.size));
            macros.push(std::move(item));
        }
        OutputTree tree;
        tree.add("macros", std::move(macros));
        out << tree.json() << "\n";
        return;
    }
    for (const service::MacroSummary& m : list)
        out << m.name << " (" << m.actionCount << " actions, size " << m.size << ")\n";
}

// macro list [--json]
int listMacros(const Args& args, bool direct, std::ostream& out, std::ostream& err)
{
    // args[0] is "list", so one argument means text output and a second one has to be --json.
    const bool json = args.size() == 2 && args[1] == "--json";
    if (args.size() > 2 || (args.size() == 2 && !json)) {
        err << "kestrova-ctl: usage: macro list [--json]\n";
        return kExitUsage;
    }
    if (auto program = runningProgram(direct)) {
        auto listed = program->macros();
        if (auto* failure = std::get_if<service::CallFailure>(&listed))
            return programFailed(*failure, kExitFailure, err);
        printMacroList(std::get<std::vector<service::MacroSummary>>(listed), json, out);
        return kExitOk;
    }
    const PlatformStoreFiles files;
    const auto list = loadStore(files, MacroList::Unusable::Leave, err);
    if (!list)
        return kExitUnusableStore;
    // Stored records are reduced to the summaries the program would send, so that printMacroList
    // has one input type.
    std::vector<service::MacroSummary> summaries;
    for (const MacroRecord& m : list->macros())
        summaries.push_back({utf16ToUtf8(macroName(m)), m.actionCount,
                             static_cast<std::uint32_t>(macroSize(m.actions, m.actionCount))});
    printMacroList(summaries, json, out);
    return kExitOk;
}

// macro export NAME -o FILE.macro
int exportMacro(const Args& args, bool direct, std::ostream& out, std::ostream& err)
{
    // The order is fixed: the name in args[1], "-o" in args[2] and the file in args[3].
    if (args.size() != 4 || args[2] != "-o") {
        err << "kestrova-ctl: usage: macro export NAME -o FILE.macro\n";
        return kExitUsage;
    }
    // Checked before the route is chosen, so an unsuitable output file is refused the same way
    // with or without the program.
    if (const std::optional<std::string> problem = outputFileProblem(args[3])) {
        err << "kestrova-ctl: " << *problem << "\n";
        return kExitFailure;
    }
    if (auto program = runningProgram(direct)) {
        // The program gets the absolute path, while the message below repeats the path as the user
        // typed it.
        auto exported = program->exportMacro(args[1], absolutePath(args[3]));
        if (auto* failure = std::get_if<service::CallFailure>(&exported))
            return programFailed(*failure, kExitFailure, err);
        out << "exported " << std::get<std::string>(exported) << " to " << args[3] << "\n";
        return kExitOk;
    }
    const PlatformStoreFiles files;
    const auto list = loadStore(files, MacroList::Unusable::Leave, err);
    if (!list)
        return kExitUnusableStore;
    // Arguments are UTF-8 and macro names UTF-16, so the name is converted before the search.
    const std::optional<std::size_t> found = list->findMacro(utf8ToUtf16(args[1]));
    if (!found) {
        err << "kestrova-ctl: there is no macro named " << args[1] << "\n";
        return kExitNoSuchMacro;
    }
    std::string error;
    if (!writeMacroFile(PlatformStoreFiles{}, args[3], list->macro(*found), &error)) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    out << "exported " << utf16ToUtf8(macroName(list->macro(*found))) << " to " << args[3] << "\n";
    return kExitOk;
}

// macro import FILE.macro
int importMacro(const Args& args, bool direct, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        err << "kestrova-ctl: usage: macro import FILE.macro\n";
        return kExitUsage;
    }
    std::string error;
    // The file is read here even when the program will do the import: a file that can't be
    // imported is refused before the program or the store is touched. The record itself is used
    // only on the store route.
    std::optional<MacroRecord> record = readMacroFileToImport(PlatformStoreFiles{}, args[1], &error);
    if (!record) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitNotAMacroFile;
    }
    if (auto program = runningProgram(direct)) {
        // Only the path is handed over, not the record read above. The file can therefore still be
        // refused at this point, and gives the same exit code as above.
        auto imported = program->importMacro(absolutePath(args[1]));
        if (auto* failure = std::get_if<service::CallFailure>(&imported))
            return programFailed(*failure, kExitNotAMacroFile, err);
        out << "imported as " << std::get<std::string>(imported) << "\n";
        return kExitOk;
    }
    const PlatformStoreFiles files;
    // Held from the read of the store to the end of its write.
    StoreLock lock(files.storeFolder(dataFolder()));
    // Has to come before loadStore, which may move an unusable store aside. When writing is
    // refused, the value is the exit code to return.
    if (const std::optional<int> refused = holdStoresForWriting(lock, err))
        return *refused;
    auto list = loadStore(files, MacroList::Unusable::MoveAside, err);
    if (!list)
        return kExitFailure;
    // The record is moved into the list and must not be used afterwards. Adding and saving are one
    // call, so its result also tells whether the store was written.
    const AddedMacro added = list->importMacro(std::move(*record), &error);
    if (!added.saved) {
        err << "kestrova-ctl: the macros could not be saved: " << error << "\n";
        return kExitFailure;
    }
    // The name comes from the list entry at the returned index, since the record read from the
    // file has been moved from.
    out << "imported as " << utf16ToUtf8(macroName(list->macro(added.index))) << "\n";
    return kExitOk;
}

} // namespace

int macroCommand(const Args& allArgs, std::ostream& out, std::ostream& err)
{
    Args args = allArgs;
    // Handled before the subcommand is picked, because list, export and import check their
    // argument count and have no case for this option.
    const bool direct = takeOption(args, "--direct");
    // With no arguments the name is empty, matches no subcommand and ends at the usage message.
    const std::string sub = args.empty() ? std::string() : args[0];
    if (sub == "show")
        return showMacroFile(args, out, err);
    if (sub == "list")
        return listMacros(args, direct, out, err);
    if (sub == "export")
        return exportMacro(args, direct, out, err);
    if (sub == "import")
        return importMacro(args, direct, out, err);
    err << "kestrova-ctl: usage: macro show|list|export|import (see kestrova-ctl --help)\n";
    return kExitUsage;
}

} // namespace kestrova::cli
