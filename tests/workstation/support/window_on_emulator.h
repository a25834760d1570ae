#pragma once
// The workstation's window with psi-emu for its reading device: the emulator started on a
// pseudo-terminal with the given options and named in the folder's KOVL.INI, then the window of
// that folder made and shown, with scripted prompts.

#include <QTest>

#include <string>
#include <vector>

#include "tests/qtui/support/scripted_prompt.h"
#include "tests/serial/emulator_process.h"
#include "tests/workstation/support/program_folder.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

namespace kovl::test {

// The members in the order they are made: the window reads the settings that name the port.
struct WindowOnEmulator {
    WindowOnEmulator(const ProgramFolder& folder, const std::vector<std::string>& arguments)
        : emulator(arguments), portNamed(NamePort(folder, emulator)),
          window(CommandLine{}, folder.Executable()) {
        window.show();
    }

    // The emulator runs and the settings named it before the window was made.
    bool ready() const { return emulator.running() && portNamed; }

    static bool NamePort(const ProgramFolder& folder, const EmulatorProcess& emulator) {
        if (!emulator.running())
            return false;
        folder.NamePort(emulator.port());
        return !QTest::currentTestFailed();
    }

    EmulatorProcess emulator;
    const bool portNamed;
    ScriptedPrompt prompt;
    MainWindow window;
};

} // namespace kovl::test
