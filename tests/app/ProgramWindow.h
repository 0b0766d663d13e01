#pragma once

#include "FakeInteraction.h"
#include "MainWindow.h"
#include "ServerSettingsDialog.h"
#include "SessionRun.h"
#include "WaitWindow.h"

#include <memory>

// The program as main.cpp starts it over a program directory, with the given
// doubles of the seams: the run (SessionRun::start, a server that cannot be reached
// asked about with the program's own dialog), then the main window over it.
// end() lets the window go and ends the run (Opcije.ini, the copy of the
// register), as the program's end does; so does the destructor.
class ProgramWindow {
public:
    ProgramWindow(FakeInteraction& ui, const Clock& clock, Printers& printers,
                  RawPrinter& rawPrinter, Shell& shell, const QString& dir)
        : run_(SessionRun::start({ui, clock, printers, rawPrinter, shell, wait_, wait_, dir},
                                 ServerSettingsDialog::question(ui))) {
        if (run_)
            window = std::make_unique<MainWindow>(*run_, ui, wait_);
    }
    ~ProgramWindow() { end(); }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // False when the register could not be had: the user has been told, and
    // there is no window.
    bool started() const { return run_ != nullptr; }
    void end() {
        window.reset();
        if (run_)
            run_->end();
        run_.reset();
    }

private:
    WaitWindow wait_;
    std::unique_ptr<SessionRun> run_;

public:
    std::unique_ptr<MainWindow> window;
};
