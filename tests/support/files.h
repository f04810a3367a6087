#pragma once
// Small file helpers for tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velota::testing {

inline void Write_File(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray Read_File(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `write` with files limited to `bytes`, so a write past that fails
// half way, as it would on a full disk.
template <typename Write>
auto With_File_Size_Limit(rlim_t bytes, Write write)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    auto result = write();
    setrlimit(RLIMIT_FSIZE, &old);
    return result;
}

// What a reader must refuse without reading it: made at a path, given the
// reader's size limit.
struct Hostile_Path {
    const char* name;
    std::function<void(const QString& path, qint64 limit)> make;
    const char* reason; // part of the reader's error text
};

inline std::vector<Hostile_Path> Hostile_Paths()
{
    return {
        // Opening it for reading would wait for a writer.
        {"a FIFO",
            [](const QString& path, qint64) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
            "not a regular file"},
        // Never ends: a reader that reads to the end runs out of memory.
        {"a link to /dev/zero", [](const QString& path, qint64) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
            "not a regular file"},
        {"a folder", [](const QString& path, qint64) { ASSERT_TRUE(QDir().mkdir(path)); }, "not a regular file"},
        // Sparse, so it costs no disk.
        {"one byte over the limit",
            [](const QString& path, qint64 limit) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_TRUE(f.resize(limit + 1));
            },
            "bytes long"},
    };
}

// Runs read() with a watchdog: should read() block on a FIFO at fifo_path,
// the watchdog opens the FIFO's other end after a few seconds, so read()
// gets to its end and the test fails instead of hanging the suite.
template <typename Read>
void Without_Blocking(const QString& fifo_path, Read read)
{
    std::atomic<bool> done {false};
    std::atomic<bool> blocked {false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const QByteArray name = QFile::encodeName(fifo_path);
        while (!done) {
            struct stat st {};
            if (::lstat(name.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                break;
            // Succeeds only while a reader has it open (or waits to).
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                blocked = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    read();
    done = true;
    watchdog.join();
    EXPECT_FALSE(blocked) << "the reader waited on the FIFO " << fifo_path.toStdString();
}

} // namespace velota::testing
