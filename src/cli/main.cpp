#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

using namespace kestrova::cli;

int main(int argc, char** argv)
{
    const CommandLine line = splitCommandLine(Args(argv + 1, argv + argc));
    const std::string& command = line.command;
    const Args& rest = line.rest;
    if (command.empty()) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(std::cout);
        return kExitOk;
    }
    if (command == "--version") {
        std::cout << "kestrova-ctl " << KESTROVA_VERSION << "\n";
        return kExitOk;
    }
    if (command == "profile" || command == "button") {
        // profile select and button set --profile reach the running program over its session service.
        QCoreApplication app(argc, argv);
        return command == "profile" ? profileCommand(rest, std::cout, std::cerr) : buttonCommand(rest, std::cout, std::cerr);
    }
    if (command == "reports")
        return reportsCommand(rest, std::cout, std::cerr);
    if (command == "list" || command == "status" || command == "read" || command == "apply") {
        // The Bluetooth adapter speaks to the desktop's Bluetooth service through Qt.
        QCoreApplication app(argc, argv);
        return deviceCommand(command, rest, std::cout, std::cerr);
    }
    if (command == "macro") {
        // While the program runs, the program's macros are reached over its session service.
        QCoreApplication app(argc, argv);
        return macroCommand(rest, std::cout, std::cerr);
    }
    if (command == "battery")
        return batteryCommand(rest, std::cout, std::cerr);
    if (command == "rules")
        return rulesCommand(rest, std::cout, std::cerr);
    std::cerr << "kestrova-ctl: unknown command '" << command << "'\n";
    printUsage(std::cerr);
    return kExitUsage;
}
