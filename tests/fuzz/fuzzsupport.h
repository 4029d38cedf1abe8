#pragma once
// What the harnesses share: Qt set up as the program runs it, each input held
// in a file that the code under test opens by name, and checks that abort.
#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

// A QGuiApplication on the offscreen platform, made once and kept for the
// process. Qt's warnings about broken files are dropped: they are expected by
// the thousand and would only slow the run down.
inline void startQt()
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
                std::abort();
            }
        });
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

// An anonymous file in memory that holds one input at a time; path() names it
// for code that opens files. Nothing reaches the disk, so a crash leaves
// nothing behind.
class InputFile {
public:
    InputFile() : fd_(memfd_create("fuzz-input", MFD_CLOEXEC)) {}
    ~InputFile() { ::close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool hold(const uint8_t* data, size_t size)
    {
        return fd_ >= 0 && ::ftruncate(fd_, 0) == 0
               && (size == 0 || ::pwrite(fd_, data, size, 0) == ssize_t(size));
    }
    QByteArray path() const { return "/proc/self/fd/" + QByteArray::number(fd_); }
private:
    int fd_;
};

// Qt's image plugins and the libraries under them carry no coverage
// instrumentation, so libFuzzer cannot tell a GIF that failed from a TIFF that
// failed. reach(n) runs one of Outcomes functions of its own, each an edge that
// libFuzzer sees: a harness numbers the pairings of picture kind and result it
// wants kept apart.
inline constexpr int Outcomes = 64;

template <int N>
[[gnu::noinline]] void reached()
{
    asm volatile("");
}

template <int... N>
void reachOne(int n, std::integer_sequence<int, N...>)
{
    ((n == N ? reached<N>() : void()), ...);
}

inline void reach(int n)
{
    reachOne(n, std::make_integer_sequence<int, Outcomes>());
}

// The kind of picture file the bytes begin like: 0 none, 1 BMP, 2 GIF, 3 JPEG,
// 4 TIFF, 5 PNG.
inline constexpr int PictureKinds = 6;
inline int pictureKind(const uint8_t* data, size_t size)
{
    auto startsWith = [&](const char* magic, size_t n) { return size >= n && std::memcmp(data, magic, n) == 0; };
    if (startsWith("BM", 2))
        return 1;
    if (startsWith("GIF8", 4))
        return 2;
    if (startsWith("\xFF\xD8", 2))
        return 3;
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return 4;
    if (startsWith("\x89PNG", 4))
        return 5;
    return 0;
}

// A broken promise of the code under test: reported and fatal, so that
// libFuzzer keeps the input.
inline void expect(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
