// Registers a component library: loads it, calls its DllRegisterServer and
// shows the result in a message box, as the system tool does.
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Each stage of main that can stop the run has its own process exit code, so a caller can tell a
// bad command line from a failed load, a missing entry point or a failed registration.
enum ExitCode { Ok = 0, BadArguments = 1, LoadFailed = 3, NoEntryPoint = 4, CallFailed = 5 };

// Hands the code back so that main can report and leave in one return statement.
int fail(const QString& text, int code)
{
    platform::messageBox(platform::fromUnicode(text), platform::MessageOk | platform::MessageIconError, "RegSvr32");
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Drops two-character switches such as "/s", which have no further effect here. An absolute
    // path like "/a/b.dll" is longer, so it survives as the module name.
    args.removeIf([](const QString& a) { return a.startsWith(u'/') && a.size() == 2; });
    if (args.size() != 1)
        return fail(QStringLiteral("To register a module, you must provide a binary name."), BadArguments);

    // The name as typed is kept for the messages; only the file access uses the host path.
    const QString name = args.front();
    const QString host = platform::hostPath(platform::fromUnicode(name));
    // The isFile check keeps dlopen from searching the library path for a bare name. RTLD_NOW
    // resolves undefined functions at load, so a missing one fails here and not during
    // registration.
    void* handle = QFileInfo(host).isFile() ? dlopen(QFile::encodeName(host).constData(), RTLD_NOW | RTLD_LOCAL)
                                            : nullptr;
    if (!handle) {
        // Read once, since dlerror clears its state. It can be null when dlopen was skipped, hence
        // the fallback text.
        const char* why = dlerror();
        return fail(QStringLiteral("The module \"%1\" failed to load.\n\nMake sure the binary is stored at the "
                                   "specified path or debug it to check for problems with the binary or "
                                   "dependent .DLL files.\n\n%2")
                        .arg(name, why ? QString::fromLocal8Bit(why) : QStringLiteral("The specified module could not be found.")),
                    LoadFailed);
    }
    using Entry = int (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "DllRegisterServer"));
    if (!entry)
        return fail(QStringLiteral("The module \"%1\" was loaded but the entry-point DllRegisterServer was not "
                                   "found.\n\nMake sure that \"%1\" is a valid DLL or OCX file and then try again.")
                        .arg(name),
                    NoEntryPoint);
    const int result = entry();
    // Any nonzero result counts as failure. The quint32 cast prints a negative one as unsigned
    // hex: -1 becomes 0xffffffff.
    if (result != 0)
        return fail(QStringLiteral("The module \"%1\" was loaded but the call to DllRegisterServer failed with "
                                   "error code 0x%2.")
                        .arg(name)
                        .arg(quint32(result), 8, 16, QLatin1Char('0')),
                    CallFailed);
    platform::messageBox(platform::fromUnicode(QStringLiteral("DllRegisterServer in %1 succeeded.").arg(name)),
                         platform::MessageOk | platform::MessageIconInformation, "RegSvr32");
    return Ok;
}
