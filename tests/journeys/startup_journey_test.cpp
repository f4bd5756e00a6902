// Starting and leaving the program as a person does: the first start on a
// data directory that does not exist yet, and the close box clicked while a
// question is still waiting for an answer.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <map>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"
#include "platform/profilefile.h"

namespace {

// A missing label gives a text that names it instead of a null pointer, so the caller's comparison
// fails with a readable message.
QString LabelText(QWidget* window, const QString& accessibleName) {
    auto* label = Person::Find<QLabel>(window, accessibleName);
    return label ? label->text().trimmed() : QStringLiteral("(no %1 label)").arg(accessibleName);
}

// Every file of the directory with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& path) {
    std::map<QString, QByteArray> files;
    // Subdirectories are not entered, so the bare file name is enough as the key. Hidden files are
    // included so that a change to one of them shows too.
    QDirIterator it(path, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) files[QFileInfo(file).fileName()] = f.readAll();
    }
    return files;
}

// The two settings records as a first start makes them.
QByteArray FirstSettingsRecords() {
    BookRecord modem;
    modem.Spare2 = "DT";
    modem.Spare3 = "3.4.9";
    modem.LogCalls = -1;  // no modem
    modem.Spare6 = 3;
    modem.RecNo = 1;
    // Starts as a copy, so a field not set below keeps the modem record's value: Spare3 stays
    // "3.4.9" in both records.
    BookRecord options = modem;
    const QString title = QStringLiteral("Telephone Log for Book ");
    options.Name = title + u'1';
    options.Addr1 = title + u'2';
    options.PhoneNumber[1] = title + u'3';
    options.PhoneNumber[2] = title + u'4';
    options.Spare5 = 0;
    options.Spare1 = "0";
    options.LogCalls = -1;
    options.AskJobCode = 30;
    options.Zip = "1";
    options.BbsName = {"-1", "0", "0", "0"};
    options.Addr2 = "0";
    options.Spare4 = "-1";
    options.Special = "0";
    options.Spare6 = 0;
    options.Spare2 = "1";
    options.PhoneLabel = {"0016", "Germany", "Tokyo", "New York", "Chicago", "Los Angeles"};
    options.BbsUserId[0] = "00010009001900180016";
    options.State = "1287";
    options.RecNo = 2;
    // The order matters: the test compares the book file byte by byte, with the record numbered 1
    // first and the one numbered 2 directly behind it.
    return modem.ToBytes() + options.ToBytes();
}

class StartupJourney : public Journey {};

TEST_F(StartupJourney, TheFirstStartMakesBookOneAndTheSettingsFile) {
    // Set before Run(), so that the program starts on a path inside the temporary directory that
    // nothing has created yet.
    dataPath = dir.FilePath("vokari");
    ASSERT_FALSE(QFileInfo::exists(dataPath));
    QString password, modemStatus;
    // The labels are read within the condition, while the main window is still up, and the texts
    // are checked after the program has ended. Until Idle() holds the condition returns early and
    // leaves both strings empty.
    CloseWhen("the main window is up", [&, this] {
        if (!Idle()) return false;
        password = LabelText(&main(), "Password");
        modemStatus = LabelText(&main(), "Modem status");
        return true;
    });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(password, "No Password Protection");
    EXPECT_EQ(modemStatus, "No Modem");
    // The clock is fake and keeps a list of the waits asked of it, so the pause is proved by its
    // entry there.
    EXPECT_TRUE(static_cast<FakeClock&>(clock()).waits.contains(2500)) << "no splash pause";
    EXPECT_EQ(OpenWindows().join(", "), "");

    // The directory is the user's alone.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask drops the owner's bits; what remains must be empty. A directory with mode 0700
    // passes, while 0750 fails on the group's read and execute bits.
    EXPECT_EQ(QFile::permissions(dataPath) & others, QFileDevice::Permissions());
    const QString book1 = QDir(dataPath).filePath("VokaLst1.dat");
    QFile book(book1);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly)) << book1.toStdString();
    const QByteArray records = book.readAll();
    const QByteArray expected = FirstSettingsRecords();
    // Checked first, so that a short or overlong file is reported as such and the loop below walks
    // exactly two records.
    ASSERT_EQ(records.size(), 2 * BookRecord::kSize);
    // Compared byte by byte so that a failure gives the offset: divided by BookRecord::kSize it
    // tells the record, and the remainder is the place within it.
    for (int at = 0; at < records.size(); ++at)
        ASSERT_EQ(records[at], expected[at]) << "first difference at byte " << at;

    // Vokari.ini holds the 24 empty speed dials and the alarm's defaults.
    ProfileFile ini(QDir(dataPath).filePath("Vokari.ini"));
    for (int n = 1; n <= 24; ++n) {
        for (const char* key : {"Name", "Num", "Log"})
            EXPECT_EQ(ini.Lookup(u"SpeedData", QString::fromLatin1(key) + QString::number(n), 64),
                      QString())
                << key << n;
        // Apart from the other three keys because a job starts as "0", not empty.
        EXPECT_EQ(ini.Lookup(u"SpeedData", QStringLiteral("Job%1").arg(n), 64), "0") << n;
    }
    EXPECT_EQ(ini.Read(u"wClock", u"PlayPath", 64), "c:\\tpod\\tpod.exe /play shuffle");
    EXPECT_EQ(ini.Read(u"wClock", u"AlarmMsg", 64), "Wake Up!!!");
    // None of these names may be in the data directory once the program has ended. EXPECT lets the
    // loop go on, so each file left behind is reported.
    for (const char* work : {"Voka.Tmp", "Voka1.Tmp", "temp.txt", "VokaLst5.dat"})
        EXPECT_FALSE(QFileInfo::exists(QDir(dataPath).filePath(work))) << work;
}

// The close box does nothing while a question is open; once it is answered the
// program closes, and every file is as it was while the question stood.
TEST_F(StartupJourney, ClosedWhileAQuestionIsOpenItClosesOnceItIsAnswered) {
    const QByteArray log =
        "                     Telephone Log for Book 2\r\n\r\n"
        "====\r\nDate     Time        Name\r\n====\r\n\r\n"
        "12/20/26 09:15:00    Jones, Bo\r\n";
    // Written before Run(), so the log is there when the program is asked to delete it.
    TempDataDir::Write("Vokatel2.txt", log);
    std::map<QString, QByteArray> before;
    Choose("File > Phone Log Utils > Delete Logs > Log2", MenuCommand::DeleteLog, 2);
    person.Answers(
        "Vokari",
        [&, this](QWidget* box) {
            // Taken while the question stands, not before the start, so files the program writes
            // while starting up do not count as changes.
            before = Snapshot(dir.Path());
            // Has to come before the answer: CloseBox refuses because the active modal window is
            // the question and not the main window. Once the box is gone, it would send the close
            // event.
            EXPECT_FALSE(Person::CloseBox(&main()));
            EXPECT_TRUE(main().isVisible());
            Person::Answer(box, QMessageBox::No);
        },
        "Delete Log 2");
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(OpenWindows().join(", "), "");
    EXPECT_EQ(TempDataDir::Read("Vokatel2.txt"), log);
    const std::map<QString, QByteArray> after = Snapshot(dir.Path());
    // If the step never ran, the map would be empty and the loop below would pass without
    // comparing anything.
    EXPECT_FALSE(before.empty());
    for (const auto& [name, bytes] : before) {
        // A missing file ends the test here, before the iterator is dereferenced.
        const auto it = after.find(name);
        ASSERT_NE(it, after.end()) << name.toStdString() << " is gone";
        EXPECT_EQ(it->second, bytes) << name.toStdString() << " changed";
    }
    // The loop finds files that are gone or changed; equal counts then rule out new ones.
    EXPECT_EQ(after.size(), before.size());
}

}  // namespace
