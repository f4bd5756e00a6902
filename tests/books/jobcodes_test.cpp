/*
 * Tests the job code file: adding codes, deleting them, viewing them and choosing one for a call.
 * The file is a row of 14-byte records, which the helpers build by hand so that the record class
 * is checked against bytes it did not write. Two windows are scripted: data plays the button
 * presses of the entry window, and selectName plays the list of codes. A test writes the file,
 * queues its scripts, calls one method of JobCodes and then compares the file byte for byte, along
 * with the messages and the captions shown.
 */
#include "books/jobcodes.h"

#include <gtest/gtest.h>

#include "booksfixture.h"

namespace {

const QString kCodes = QString::fromLatin1(kJobCodeFile);
// The work file used while deleting. The tests check that none is left afterwards.
const QString kWork = QStringLiteral("Voka.Tmp");

// One record as it lies on disk, built by hand: the code blank padded to 12
// bytes, then the record number little-endian.
QByteArray Rec(const QByteArray& code, int recNo) {
    QByteArray bytes = code.leftJustified(12, ' ', true);
    // Taking the low byte first turns 300 into 2c 01, since 44 + 256 = 300. A number of -1 gives
    // ff ff.
    bytes += static_cast<char>(recNo & 0xff);
    bytes += static_cast<char>((recNo >> 8) & 0xff);
    return bytes;
}

// Numbers the records from 1 in the order given, as a file in good order has them.
QByteArray Recs(const std::vector<QByteArray>& codes) {
    QByteArray bytes;
    int recNo = 1;
    for (const QByteArray& code : codes) bytes += Rec(code, recNo++);
    return bytes;
}

// Codes read from the file keep their padding, so they must be compared in this form. Longer codes
// are not cut here, unlike in Rec.
QString Padded(const char* code) {
    return QString::fromLatin1(code).leftJustified(12, u' ');
}

enum class Key { More, Done, Cancel };
struct Press {
    Key key;
    // Taken as UTF-8 when played. Cancel needs no text.
    const char* text = "";
};

// The "Job Code Data" window played from a list of button presses; the
// answer of each press is recorded. Without a script it is cancelled.
struct ScriptedJobCodeData : JobCodeDataView {
    // One call uses up one list of presses. An accepted Done ends the window, while a refused one
    // goes on to the next press, as in the real window. A list that runs out ends with Cancel.
    void Run(JobCodeEntry& entry) override {
        // Noted before any press, so the size of firstRecNos also tells how often the window was
        // opened.
        firstRecNos.push_back(entry.nextRecNo());
        std::vector<Press> steps;
        if (!presses.empty()) {
            // The list is copied before it is removed from the queue, because a reference to the
            // front would dangle after pop_front.
            steps = presses.front();
            presses.pop_front();
        }
        for (const Press& p : steps) {
            const QString text = QString::fromUtf8(p.text);
            switch (p.key) {
                case Key::More:
                    answers.push_back(entry.More(text));
                    break;
                case Key::Done:
                    answers.push_back(entry.Done(text));
                    if (answers.back()) return;
                    break;
                case Key::Cancel:
                    entry.Cancel();
                    return;
            }
        }
        entry.Cancel();
    }
    std::deque<std::vector<Press>> presses;
    std::vector<int> firstRecNos;
    std::vector<bool> answers;
};

class JobCodesTest : public BooksTest {
protected:
    static QByteArray CodeFile() { return TempDataDir::Read(kCodes); }

    // Must be declared before codes, since members are initialised in this order and codes is
    // built with it.
    ScriptedJobCodeData data;
    JobCodes codes{ctx, session.names(), data};
};

// A code is cut to 12 characters when written and comes back padded with blanks. A character above
// ASCII takes one byte, and the number is signed.
TEST(JobCodeRecord, FieldsLieAtTheirOffsetsAndRoundTrip) {
    struct Case {
        const char* code;
        int recNo;
        QByteArray bytes;
        const char* readBack;
    } cases[] = {
        {"ROOF-01", 3, Rec("ROOF-01", 3), "ROOF-01"},
        {"ABCDEFGHIJKLMNO", 300, QByteArray("ABCDEFGHIJKL\x2c\x01", 14), "ABCDEFGHIJKL"},
        {"Caf\xe9", -1, QByteArray("Caf\xe9        \xff\xff", 14), "Caf\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        JobCodeRecord r;
        r.Code = QString::fromLatin1(c.code);
        r.RecNo = static_cast<qint16>(c.recNo);
        EXPECT_EQ(r.ToBytes(), c.bytes);
        const JobCodeRecord back = JobCodeRecord::FromBytes(c.bytes);
        EXPECT_EQ(back.Code, Padded(c.readBack));
        EXPECT_EQ(back.RecNo, c.recNo);
    }
    // A partial last record reads as blanks and zeros where it is cut off.
    EXPECT_EQ(JobCodeRecord::FromBytes("AB").Code, Padded("AB"));
    EXPECT_EQ(JobCodeRecord::FromBytes("AB").RecNo, 0);
    // Only the low byte of the number is present, and the missing high byte reads as zero, which
    // gives 5.
    EXPECT_EQ(JobCodeRecord::FromBytes(QByteArray("ABCDEFGHIJKL\x05", 13)).RecNo, 5);
}

// Half a record, 7 bytes, is enough to count. So 20 bytes are one record with 6 left over, while
// 21 bytes are two.
TEST(JobCodeRecord, CountRoundsTheFileLengthToTheNearestRecord) {
    const std::pair<qint64, qint64> cases[] = {{0, 0},  {6, 0},  {7, 1},  {14, 1},
                                               {20, 1}, {21, 2}, {28, 2}, {34, 2}};
    for (const auto& [length, count] : cases)
        EXPECT_EQ(JobCodeCountForLength(length), count) << length;
}

// One window takes all three codes, so only the first number, 3, is noted. Blanks around a code
// are removed, and the code of 16 letters is cut to 12 without a message. The last code stored
// remains as current().
TEST_F(JobCodesTest, MoreMoreDoneAppendsRecordsNumberedAfterTheLast) {
    const QByteArray before = Recs({"OLD-1", "OLD-2"});
    TempDataDir::Write(kCodes, before);
    data.presses.push_back(
        {{Key::More, "  Alpha  "}, {Key::More, "ABCDEFGHIJKLMNOP"}, {Key::Done, "c"}});
    codes.AddJobCodes();

    EXPECT_EQ(data.firstRecNos, std::vector<int>{3});
    EXPECT_EQ(data.answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(CodeFile(), before + Rec("Alpha", 3) + Rec("ABCDEFGHIJKL", 4) + Rec("c", 5));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(codes.current().Code, Padded("c"));
    EXPECT_EQ(codes.current().RecNo, 5);
}

TEST_F(JobCodesTest, ACodeThatLosesCharactersIsStoredAndSaysSoEachTime) {
    // The letter d is written as an escape because a plain d after \xB3 would be read as another
    // hex digit.
    data.presses.push_back({{Key::More, "\xC5\x81\xC3\xB3\x64\xC5\xBA-1"},  // Łódź-1
                            {Key::More, "Plain"},
                            {Key::Done, "\xCE\xB3-2"}});  // γ-2
    codes.AddJobCodes();
    EXPECT_EQ(CodeFile(), Recs({"?\xF3\x64?-1", "Plain", "?-2"}));
    // Two messages for three codes: "Plain" loses nothing and stays silent.
    EXPECT_EQ(prompter.Texts(),
              QStringList(2, QStringLiteral("Some characters of Job Code cannot be stored and "
                                            "were saved as \"?\".")));
}

// The next number depends on the rounded record count and on whether the last record is in use.
// With "PART123" the file has 28 + 7 = 35 bytes, which counts as three records, but the third has
// number 0, so the new code takes its place.
TEST_F(JobCodesTest, TheFirstNewCodeGoesBehindTheLastNumberedRecord) {
    struct Case {
        const char* what;
        std::optional<QByteArray> file;  // nothing: no file
        int first;
    } cases[] = {
        {"no file", std::nullopt, 1},
        {"empty file", QByteArray(), 1},
        {"two codes", Recs({"A", "B"}), 3},
        // Half a record counts, and with RecNo 0 it holds no code: it is reused.
        {"half a record", Recs({"A", "B"}) + "PART123", 3},
        {"blank last record", Recs({"A", "B"}) + Rec("", 0), 3},
        // Less than half a record does not count; the new code covers it.
        {"stray bytes", Recs({"A", "B"}) + "xyz", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, so nothing of the case before can remain.
        QFile::remove(kCodes);
        if (c.file) TempDataDir::Write(kCodes, *c.file);
        data.firstRecNos.clear();
        data.presses.push_back({{Key::Done, "NEW"}});
        codes.AddJobCodes();
        ASSERT_EQ(data.firstRecNos, std::vector<int>{c.first});
        const QByteArray bytes = CodeFile();
        // With first = 3 the file must be 42 bytes long, which shows that leftover bytes were
        // overwritten and not pushed further back.
        EXPECT_EQ(bytes.size(), c.first * 14);
        EXPECT_EQ(bytes.right(14), Rec("NEW", c.first));
    }
}

TEST_F(JobCodesTest, AnEmptyCodeIsRefusedAndCancelDropsOnlyWhatWasNotStored) {
    const QByteArray before = Recs({"A"});
    TempDataDir::Write(kCodes, before);
    data.presses.push_back(
        {{Key::More, ""}, {Key::More, "   "}, {Key::More, "KEEP"}, {Key::Done, ""}, {Key::Cancel}});
    codes.AddJobCodes();

    // Five presses give four answers, because Cancel has none. A refused Done leaves the window
    // open, so the Cancel after it is still reached.
    EXPECT_EQ(data.answers, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(prompter.Texts(), QStringList(3, QStringLiteral("No Job Code entered")));
    EXPECT_EQ(CodeFile(), before + Rec("KEEP", 2));
}

// Removing the last code removes the file as well, rather than leaving one of zero length.
TEST_F(JobCodesTest, DeletingTheOnlyCodeRemovesTheFile) {
    TempDataDir::Write(kCodes, Recs({"ONLY"}));
    selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("ONLY")));
    codes.DeleteJobCodes();

    EXPECT_FALSE(TempDataDir::Exists(kCodes));
    EXPECT_FALSE(TempDataDir::Exists(kWork));
    EXPECT_EQ(selectName.captions, QStringList{QStringLiteral("Delete Job Codes")})
        << "with no code left the list is not shown again";
    EXPECT_TRUE(prompter.shown.empty());
}

// The list is shown again after each deletion until it is cancelled. It is sorted, while the file
// keeps its own order: without B2 and D4 the records A1 and C3 remain and are renumbered 1 and 2.
TEST_F(JobCodesTest, TwoDeletionsInOneRunListTheRestAndRenumberTheFile) {
    TempDataDir::Write(kCodes, Recs({"D4", "B2", "A1", "C3"}));
    // A work file left from an earlier run must neither get into the result nor stop the deletion.
    TempDataDir::Write(kWork, "left over from before");
    selectName.script.Then([](SelectNameModel& m) {
        EXPECT_EQ(m.okCaption, QStringLiteral("Delete"));
        EXPECT_FALSE(m.newEnabled);
        EXPECT_FALSE(m.browseOnly);
        EXPECT_EQ(m.countText(), QStringLiteral("4"));
        ScriptedSelectName::Pick(QStringLiteral("B2"))(m);
    });
    selectName.script.Then([](SelectNameModel& m) {
        EXPECT_EQ(m.countText(), QStringLiteral("3"));
        ScriptedSelectName::Pick(QStringLiteral("D4"))(m);
    });
    // The third list is cancelled.
    codes.DeleteJobCodes();

    ASSERT_EQ(selectName.lists.size(), 3u);
    EXPECT_EQ(selectName.lists[0], (QStringList{"A1", "B2", "C3", "D4"}));
    EXPECT_EQ(selectName.lists[1], (QStringList{"A1", "C3", "D4"}));
    EXPECT_EQ(selectName.lists[2], (QStringList{"A1", "C3"}));
    EXPECT_EQ(CodeFile(), Rec("A1", 1) + Rec("C3", 2));
    EXPECT_FALSE(TempDataDir::Exists(kWork));
}

// B is the second record but carries the number 9. Going by the stored number would miss it, so
// the place in the file decides. The records that remain get correct numbers again.
TEST_F(JobCodesTest, DeletionFindsTheRecordByItsPlaceEvenWhenItsNumberIsWrong) {
    TempDataDir::Write(kCodes, Rec("A", 1) + Rec("B", 9) + Rec("C", 0));
    selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("B")));
    codes.DeleteJobCodes();
    EXPECT_EQ(CodeFile(), Rec("A", 1) + Rec("C", 2));
}

TEST_F(JobCodesTest, DeleteWithNothingChosenLeavesTheFileAsItWas) {
    // Numbered out of order and with a partial tail: nothing is rewritten.
    const QByteArray before = Rec("A", 2) + Rec("B", 1) + "PART123";
    TempDataDir::Write(kCodes, before);
    codes.DeleteJobCodes();
    EXPECT_EQ(selectName.captions, QStringList{QStringLiteral("Delete Job Codes")});
    // The 7 bytes at the end count as a record, so they are listed like a code.
    EXPECT_EQ(selectName.lists[0], (QStringList{"A", "B", "PART123"}));
    EXPECT_EQ(CodeFile(), before);
    EXPECT_FALSE(TempDataDir::Exists(kWork));
}

// The session's list is showing a book when the codes are viewed. Its contents, caption and
// position must all be back afterwards, or the user would lose his place.
TEST_F(JobCodesTest, ViewOnlyShowsTheCodesAndGivesTheBookListBack) {
    WriteBook(2, {Entry(QStringLiteral("Young")), Entry(QStringLiteral("Adams"))});
    ASSERT_TRUE(session.names().ListBook(2));
    SelectNameModel& list = session.names().selectName();
    list.SetPosition(1);
    const QByteArray before = Recs({"b-code", "A-code"});
    TempDataDir::Write(kCodes, before);
    selectName.script.Then([](SelectNameModel& m) {
        EXPECT_TRUE(m.browseOnly);
        EXPECT_FALSE(m.newEnabled);
        // Even with an item clicked, Accept must refuse.
        m.ItemClicked(0);
        EXPECT_FALSE(m.Accept()) << "only Cancel closes the view";
        m.Cancel();
    });
    codes.ViewJobCodes();

    EXPECT_EQ(selectName.captions, QStringList{QStringLiteral("View Job Codes")});
    EXPECT_EQ(selectName.lists[0], (QStringList{"A-code", "b-code"}));
    EXPECT_EQ(CodeFile(), before);
    EXPECT_EQ(list.listBook(), 2);
    EXPECT_EQ(list.caption, QStringLiteral("Book 2"));
    EXPECT_EQ(list.list().Texts(), (QStringList{"Adams", "Young"}));
    EXPECT_EQ(list.position(), 1);
}

// The result is the code padded to 12 characters, or nothing. After New the last code stored
// counts, even if the window is then cancelled: More with "N1" followed by Cancel still gives
// "N1".
TEST_F(JobCodesTest, TheCallGetsTheChosenCodeOrTheLastOneAddedThroughNew) {
    struct Case {
        const char* what;
        std::function<void(SelectNameModel&)> choose;
        std::vector<Press> typed;  // in the "Job Code Data" window after "&New"
        std::optional<QString> logged;
        QByteArray added;
    } cases[] = {
        {"a code chosen", ScriptedSelectName::Pick(QStringLiteral("B2")), {}, Padded("B2"), {}},
        {"Cancel", [](SelectNameModel& m) { m.Cancel(); }, {}, std::nullopt, {}},
        {"New, More and Done",
         [](SelectNameModel& m) { m.New(); },
         {{Key::More, "N1"}, {Key::Done, "N2"}},
         Padded("N2"),
         Rec("N1", 3) + Rec("N2", 4)},
        {"New, More and Cancel",
         [](SelectNameModel& m) { m.New(); },
         {{Key::More, "N1"}, {Key::Cancel}},
         Padded("N1"),
         Rec("N1", 3)},
        {"New and Cancel", [](SelectNameModel& m) { m.New(); }, {{Key::Cancel}}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Recs({"B2", "A1"});
        TempDataDir::Write(kCodes, before);
        selectName.captions.clear();
        selectName.script.Then([&c](SelectNameModel& m) {
            EXPECT_TRUE(m.newEnabled);
            EXPECT_FALSE(m.browseOnly);
            EXPECT_EQ(m.okCaption, QStringLiteral("&OK"));
            c.choose(m);
        });
        // Queued even for the cases that never open the entry window. The queue is cleared at the
        // end of the loop so that an unused list cannot reach the next case.
        data.presses.push_back(c.typed);
        data.firstRecNos.clear();
        EXPECT_EQ(codes.ChooseForCall(), c.logged);
        // A single caption shows that the list does not come back after New.
        EXPECT_EQ(selectName.captions, QStringList{QStringLiteral("Job Codes")});
        EXPECT_EQ(CodeFile(), before + c.added);
        EXPECT_EQ(data.firstRecNos.size(), c.typed.empty() ? 0u : 1u);
        data.presses.clear();
    }
    EXPECT_TRUE(prompter.shown.empty());
}

// With Yes the entry window creates the file, and the last code typed is used for the call
// directly. With No there is no result, and a file of zero length is removed.
TEST_F(JobCodesTest, AnEmptyFileAsksWhetherToCreateIt) {
    const QString question = QStringLiteral("There are no records in the Job Code file.") +
                             QStringLiteral("\r\r") + QStringLiteral("Select 'Yes' to create it.");
    struct Case {
        const char* what;
        bool fileThere;
        Prompter::Answer answer;
        std::optional<QString> logged;
        std::optional<QByteArray> file;
    } cases[] = {
        {"missing, No", false, Prompter::Answer::No, std::nullopt, std::nullopt},
        {"empty, No", true, Prompter::Answer::No, std::nullopt, std::nullopt},
        {"missing, Yes", false, Prompter::Answer::Yes, Padded("K2"), Rec("K1", 1) + Rec("K2", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(kCodes);
        if (c.fileThere) TempDataDir::Write(kCodes, QByteArray());
        prompter.shown.clear();
        prompter.Next(c.answer);
        data.presses.push_back({{Key::More, "K1"}, {Key::Done, "K2"}});
        EXPECT_EQ(codes.ChooseForCall(), c.logged);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, question);
        EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(TempDataDir::Exists(kCodes), c.file.has_value());
        if (c.file) {
            EXPECT_EQ(CodeFile(), *c.file);
        }
        data.presses.clear();
    }
    EXPECT_TRUE(selectName.captions.isEmpty()) << "an empty file lists nothing";
}

// A list shown right after the entry window would offer the new code for deletion, so the method
// has to stop once codes have been created.
TEST_F(JobCodesTest, CodesCreatedFromTheDeleteQuestionAreNotDeletedAtOnce) {
    prompter.Next(Prompter::Answer::Yes);
    data.presses.push_back({{Key::Done, "FRESH"}});
    codes.DeleteJobCodes();
    EXPECT_EQ(CodeFile(), Rec("FRESH", 1));
    EXPECT_TRUE(selectName.captions.isEmpty());
}

TEST_F(JobCodesTest, AFileBeyondSixteenBitRecordNumbersIsRefused) {
    // The extra 7 bytes are half a record and round the count up to 32768, one more than a signed
    // 16-bit number can hold.
    QByteArray huge(static_cast<qsizetype>(kMaxJobCodes) * 14 + 7, ' ');
    TempDataDir::Write(kCodes, huge);
    EXPECT_EQ(codes.ChooseForCall(), std::nullopt);
    codes.AddJobCodes();
    // One message comes from choosing and one from adding. Both give up before they show a window
    // or write to the file.
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const Prompter::Message& m : prompter.shown) {
        EXPECT_EQ(m.title, QStringLiteral("Error"));
        EXPECT_TRUE(m.text.contains(QStringLiteral("32768"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("32767"))) << m.text.toStdString();
    }
    EXPECT_TRUE(selectName.captions.isEmpty());
    EXPECT_TRUE(data.firstRecNos.empty());
    EXPECT_EQ(CodeFile().size(), huge.size()) << "the file is left alone";
}

TEST_F(JobCodesTest, AFullFileTakesNoMoreCodes) {
    QByteArray full(static_cast<qsizetype>(kMaxJobCodes) * 14, ' ');
    // A number other than 0 marks the last record as used, so it cannot be taken for the new code.
    // The next number would be 32768.
    full.replace(full.size() - 2, 2, QByteArray("\xff\x7f", 2));  // the last RecNo, 32767
    TempDataDir::Write(kCodes, full);
    codes.AddJobCodes();
    // The refusal comes before the window opens, so the user does not type a code that cannot be
    // stored.
    EXPECT_TRUE(data.firstRecNos.empty());
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(prompter.Texts()[0],
              QStringLiteral("The Job Code file is full: it holds at most 32767 codes."));
    EXPECT_EQ(CodeFile().size(), full.size());
}

}  // namespace
