#pragma once
// Running a command line and waiting for it, and the end of the process with
// its clean-up routines.
#include "text.h"

#include <QStringList>

namespace platform {

// Splits a command line as Windows programs split theirs: blanks separate
// arguments, double quotes group them ("" inside quotes is one quote), and
// backslashes are literal unless they precede a quote (2n + 1 backslashes and
// a quote give n backslashes and a quote). The program name ends at the next
// quote when it starts with one, and takes backslashes as they are.
QStringList splitCommandLine(const QString& commandLine);

// The host program a command line's program name stands for: "regsvr32.exe"
// (with or without folder and suffix) is the registration tool that lies
// beside the running program; a drive path maps to its host file; any other
// name is looked up as the system does.
QString hostProgram(const QString& programName);

// Runs a command line and returns when the program has ended, with its exit
// code (-1 when it could not be started or crashed). The arguments are passed
// as written: program paths stay program paths. On the user-interface thread
// it is a held wait (platform/heldwait.h): the windows go on repainting, but
// no user input is taken and the program's handlers run once it has ended.
int runCommandLineAndWait(const GbkText& commandLine);

// Registers a routine that runs once when the process ends, however it ends:
// endProcess, std::exit, or the return from main. Routines run in the reverse
// order of their registration.
void registerCleanup(void (*routine)());

// Runs the clean-up routines, then ends the process at once with the exit code,
// whatever is still running.
[[noreturn]] void endProcess(int exitCode);

} // namespace platform
