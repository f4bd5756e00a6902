#pragma once
// What every fuzz target shares: a reader that turns the input bytes into
// choices and arguments, quiet doubles of the platform services, a data
// directory of the process's own, and a check that stops at the first broken
// invariant so that the fuzzer records the input.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::fuzz::Fail(#condition, __FILE__, __LINE__))

// The input read front to back; once it is used up every read gives zeros
// and empty texts, so a target never has to test for the end.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }
    size_t Left() const { return size_ - at_; }

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool Flag() { return Byte() & 1; }
    // Little-endian, read in order: the operands of | may be evaluated in
    // either order, and every build must read an input the same way.
    uint16_t Word() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    uint32_t Long() {
        const uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    // A number in [low, high].
    int Int(int low, int high) {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
        return static_cast<int>(low + static_cast<int64_t>(Long() % span));
    }
    // The next `n` bytes (fewer at the end).
    QByteArray Take(size_t n) {
        n = std::min(n, Left());
        QByteArray out(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(n));
        at_ += n;
        return out;
    }
    // Bytes up to the next `stop` byte (dropped) or the end.
    QByteArray Until(char stop) {
        const size_t start = at_;
        while (at_ < size_ && data_[at_] != static_cast<uint8_t>(stop)) ++at_;
        QByteArray out(reinterpret_cast<const char*>(data_ + start),
                       static_cast<qsizetype>(at_ - start));
        if (at_ < size_) ++at_;
        return out;
    }
    // A text of at most `max` characters, as the program's files hold it.
    QString Text(size_t max) { return Ansi::Decode(Take(Byte() % (max + 1))); }
    QByteArray Rest() { return Take(Left()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Made once per process and made the current directory: the program works on
// bare file names in its data directory.
inline const QDir& DataDir() {
    static const QString pattern = [] {
        // No message of Qt's may flood the fuzzer's output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // On a memory file system where there is one: a save per run then
        // costs no disk writes.
        const QString shm = QStringLiteral("/dev/shm");
        return (QDir(shm).exists() ? shm : QDir::tempPath()) +
               QStringLiteral("/vokatel-fuzz-XXXXXX");
    }();
    static const QTemporaryDir dir(pattern);
    static const QDir made = [] {
        if (!dir.isValid()) Fail("the temporary data directory", __FILE__, __LINE__);
        QDir::setCurrent(dir.path());
        return QDir(dir.path());
    }();
    return made;
}

// Removes every file the last run left behind.
inline void ClearDataDir() {
    QDir dir = DataDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

// Answers every message with its default button and cancels every input box.
class QuietPrompter : public Prompter {
public:
    Answer Show(const Message& message) override {
        ++shown;
        return DefaultAnswer(message);
    }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        ++shown;
        return std::nullopt;
    }
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void Beep() override { ++beeps; }

    int shown = 0;
    int beeps = 0;
    int busyDepth = 0;
};

// Time stands still; waits return at once.
class StillClock : public Clock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 12, 21), QTime(10, 0)); }
    void Wait(int) override {}
    bool WaitYielding(int) override { return true; }
    void EndWaits() override {}
    bool SetSystemTime(const QDateTime&, QString*) override { return false; }
};

class HeldClipboard : public Clipboard {
public:
    void SetText(const QString& t) override { text = t; }
    QString Text() const override { return text; }
    QString text;
};

// Starts nothing; every start works.
class IdleLauncher : public Launcher {
public:
    bool OpenInEditor(const QString&, QString*) override { return true; }
    bool OpenInWordProcessor(const QString&, QString*) override { return true; }
    bool StartProgram(const QString&, const QStringList&, QString*) override { return true; }
};

}  // namespace fuzz
