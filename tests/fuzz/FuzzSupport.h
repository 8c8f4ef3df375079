#pragma once

// Included by the one source file of each fuzz target.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A broken invariant of a fuzz target: said on standard error, then a crash, so the fuzzer
// keeps the input.
inline void fuzzRequire(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    __builtin_trap();
}

// Qt's application for a target that measures or draws: on the offscreen platform, and
// without the fuzzer's options, which are not Qt's. It is never ended: at exit Qt's own
// caches may be gone before it.
template <class Application> void startOffscreen(char* program)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    static Application* application = new Application(argc, argv);
    (void)application;
}

// Since the application is never ended, the fonts it loaded are still held at exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The folder a target writes its files in, for the whole run. Saves are synced to disk: in
// memory, where the machine has it, a run tries more inputs and a full disk fails none.
inline QString scratchFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    static QTemporaryDir dir = shm.isDir() && shm.isWritable()
                                   ? QTemporaryDir(shm.filePath() + QStringLiteral("/ovelt-fuzz-XXXXXX"))
                                   : QTemporaryDir();
    fuzzRequire(dir.isValid(), "a temporary folder");
    return dir.path();
}

// Writes the bytes to the file, whole.
inline void writeWhole(const QString& path, const char* data, qint64 size)
{
    QFile file(path);
    fuzzRequire(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data, size) == size,
                "the input is written to a file");
}
