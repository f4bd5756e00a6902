// The log read, sorted and paged from its bytes as they are read, against
// what the same work on the whole text in memory gives.
#include "dialer/logstream.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

#include "base/linereader.h"
#include "base/messagecontrol.h"
#include "base/printtextfile.h"
#include "contextfixture.h"
#include "dialer/logpages.h"
#include "dialer/logutils.h"
#include "logfixture.h"
#include "recordinglauncher.h"
#include "recordingprinter.h"
#include "scriptedmessageview.h"

namespace {

QStringList ReadLines(const QString& name, bool* failed = nullptr) {
    TextLineReader reader;
    EXPECT_TRUE(reader.Open(name));
    QStringList lines;
    QByteArrayView line;
    while (reader.Next(&line)) lines << Ansi::Decode(line);
    if (failed) *failed = reader.Failed();
    return lines;
}

TEST(TextLineReader, GivesTheLinesOfSplitTextLinesAcrossBlocks) {
    TempDataDir dir;
    const QByteArray longLine(600 * 1024, 'x');  // longer than two blocks
    QByteArray crAtBlockEnd(256 * 1024 - 1, 'y');
    crAtBlockEnd += "\r\nnext\r\n";  // the CR LF split between two reads
    const QByteArray cases[] = {
        "",
        "\n",
        "one",
        "one\r\ntwo\r\n",
        "one\ntwo\r\n\r\nfour",
        "cr\r\r\nlast\r",
        "\x80\xff\x00mid\rline\n",
        longLine + "\r\nshort\n" + longLine,
        crAtBlockEnd,
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        TempDataDir::Write(QStringLiteral("Vokatel1.txt"), bytes);
        bool failed = true;
        EXPECT_EQ(ReadLines(QStringLiteral("Vokatel1.txt"), &failed),
                  SplitTextLines(Ansi::Decode(bytes)));
        EXPECT_FALSE(failed);
    }
}

TEST(TextLineReader, RefusesWhatIsNoRegularFile) {
    TempDataDir dir;
    QDir().mkdir(QStringLiteral("Vokatel2.txt"));
    TextLineReader reader;
    QString why;
    EXPECT_FALSE(reader.Open(QStringLiteral("Vokatel2.txt"), &why));
    EXPECT_EQ(why, QStringLiteral("It is a directory, not a regular file"));
    EXPECT_FALSE(reader.Open(QStringLiteral("missing.txt"), &why));
    EXPECT_FALSE(why.isEmpty());
}

// Names in several cases and with letters beyond ASCII (Š/š, É/é, Ÿ/ÿ), many
// calls to each name, short and empty lines among them.
QStringList VariedLog(int calls) {
    const QStringList names = {QStringLiteral("Smith, Al"),
                               QStringLiteral("SMITH, AL"),
                               QStringLiteral("smith, al"),
                               QStringLiteral("\u0160imon, Eva"),
                               QStringLiteral("\u0161imon, eva"),
                               QStringLiteral("\u00c9mile Zola"),
                               QStringLiteral("\u00e9mile zola"),
                               QStringLiteral("\u0178vonne"),
                               QStringLiteral("\u00ffvonne"),
                               QStringLiteral("Zorn"),
                               QStringLiteral("[bracket]"),
                               QStringLiteral("_under"),
                               QStringLiteral("a")};
    QRandomGenerator random(20261221);
    QStringList log = LogHeading(false);
    for (int i = 0; i < calls; ++i) {
        const int kind = random.bounded(40);
        if (kind == 0) {
            log << QString();
        } else if (kind == 1) {
            log << QStringLiteral("12/20/26  10:15 AM  ") + names[random.bounded(names.size())];
        } else if (kind == 2) {
            log << QStringLiteral("12/2");
        } else {
            log << CallLine(
                QStringLiteral("12/%1/26").arg(1 + random.bounded(28), 2, 10, QLatin1Char('0')),
                QStringLiteral("%1:00 AM").arg(1 + random.bounded(3), 2, 10, QLatin1Char('0')),
                names[random.bounded(names.size())],
                QStringLiteral("555-%1").arg(random.bounded(3)));
        }
    }
    return log;
}

// The order the sort promises: the rearranged lines by their case-folded
// characters, equal lines in log order.
QStringList ReferenceSort(const QStringList& log) {
    QStringList calls;
    for (qsizetype i = kLogHeadingLines; i < log.size(); ++i) {
        const QString& line = log[i];
        calls << (line.isEmpty()
                      ? line
                      : line.mid(20, 24).leftJustified(24) + line.left(20) + line.mid(44));
    }
    std::stable_sort(calls.begin(), calls.end(), [](const QString& a, const QString& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](QChar x, QChar y) { return x.toCaseFolded() < y.toCaseFolded(); });
    });
    return calls;
}

TEST(LogSorter, SortsAVariedLogAsTheCaseFoldedTextSorts) {
    const QStringList log = VariedLog(20000);
    const std::optional<QStringList> sorted = SortedByName(log);
    ASSERT_TRUE(sorted);
    ASSERT_EQ(sorted->size(), log.size());
    EXPECT_EQ(sorted->mid(kLogHeadingLines), ReferenceSort(log));
}

class LogStreamTest : public ContextFixture {
protected:
    LogStreamTest()
        : messages(ctx.ini, prompter, messageView), logs(ctx, launcher, messages, printer) {}

    ScriptedMessageView messageView;
    MessageControl messages;
    RecordingLauncher launcher;
    RecordingPrinter printer;
    LogUtils logs;
};

// The log as a file may end its lines in LF or CR LF, or not end its last
// line; it may hold any byte. The work files come out as from the log read
// whole.
TEST_F(LogStreamTest, PrintingAndSortingAFileGiveTheBytesOfTheLogInMemory) {
    QByteArray raw = LogBytes(VariedLog(3000));
    raw.replace("\r\n55", "\n55");  // some lines end in LF alone
    raw += "12/21/26  09:00 AM  Last, \xe9\x80\x9d\xff unended";
    TempDataDir::Write(LogFileNameOf(1), raw);
    const QStringList log = SplitTextLines(Ansi::Decode(raw));

    for (bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "sorted" : "in log order");
        ctx.settings.SortLogsByName = sort;
        logs.PrintLog(1);
        const QStringList shown = sort ? *SortedByName(log) : log;
        if (sort) {
            EXPECT_EQ(TempDataDir::Read(LogUtils::kSortedFile), LogBytes(shown));
        }
        EXPECT_EQ(TempDataDir::Read(LogUtils::kPageFile), LogBytes(LogPages(shown, false)));
        QString path = LogFileNameOf(1);
        EXPECT_TRUE(logs.SortLogByName(path));
        if (sort) {
            EXPECT_EQ(TempDataDir::Read(path), LogBytes(shown));
        }
    }
    EXPECT_EQ(printer.documents.size(), 2u);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(TempDataDir::Read(LogFileNameOf(1)), raw);
}

TEST_F(LogStreamTest, ALogLargerThanABlockIsCopiedWhole) {
    QByteArray raw = LogBytes(LogWithCalls(9000, true));
    ASSERT_GT(raw.size(), 1024 * 1024);
    raw.chop(2);  // no line end after the last call
    TempDataDir::Write(LogFileNameOf(2), raw);
    prompter.Type(QStringLiteral("copy.txt"));
    logs.SaveLogAs(2);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("copy.txt")), raw);
}

}  // namespace
