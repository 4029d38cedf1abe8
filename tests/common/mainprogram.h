#pragma once
// The main of a test program that is the main program too: started with
// --run-main-program it runs RunMainProgram, with atEnd registered as a clean-up
// routine before the program's own, and says so on standard output if that ever
// returns; otherwise it runs the test class.
#include "app/handlers.h"
#include "platform/process.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

namespace testsupport {

template <typename Test>
int testOrMainProgram(int argc, char** argv, void (*atEnd)())
{
    if (argc > 1 && qstrcmp(argv[1], "--run-main-program") == 0) {
        platform::registerCleanup(atEnd);
        const int code = tessaron::RunMainProgram(argc, argv);
        std::printf("RunMainProgram returned %d\n", code);
        return code;
    }
    QApplication app(argc, argv);
    Test t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace testsupport
