#pragma once

#include <QString>
#include <functional>

// Program start and end.

// True from Main until the exit sequence clears it.
extern bool gProgramRunning;

// The program's entry: refuses a second instance, sets gProgramRunning and shows the splash
// screen modeless. Returns at once; the program then runs in the event loop.
void Main();

// Removes what a compaction, a repair or the start-up's backup copy left in folder, the program
// folder, when a run of the program was killed during it; passes over the files of such a job
// that runs now, here or in another session. Main does it first of all.
void RemoveLeftoversOfKilledJobs(const QString& folder);

// Opens the main window modally and returns when it has closed. The splash screen's timer
// calls it. The main window registers itself here at start-up (an upper window registers a
// callback; the lower one calls it).
using MainWindowOpener = std::function<void()>;
void setMainWindowOpener(MainWindowOpener opener);
void OpenMainWindow();

// Ends the program: leaves every running event loop, and no window runs again. Tests
// replace the ending with their own.
void EndProgram();
bool ProgramHasEnded();
void setProgramEnd(std::function<void()> end); // an empty function restores the real end
