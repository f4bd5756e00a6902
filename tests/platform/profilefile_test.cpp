/*
 * Checks a reader and writer of INI files that keeps what it does not change. Most tests put exact
 * bytes into the fixture's temporary directory, call ProfileFile, and compare the value read or
 * the whole file byte for byte. The ProfileFile has a relative name, so the tests need the working
 * directory to be the fixture's. Text is Windows-1252 in the file and QString in the calls, and an
 * absent key is told apart from an empty one by std::nullopt.
 */
#include "platform/profilefile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "qtprint.h"
#include "tempdatadir.h"

namespace {

// 60 and 10 bytes make 70, longer than the usual buffer of 64 and just fitting one of 71.
const QByteArray kLong70 = QByteArray(60, 'a') + "bcdefghijk";

// The sample file, lines joined with `eol`.
QByteArray Sample(const QByteArray& eol) {
    // Most lines here hold one special case of reading: duplicates, blanks, quotes that match or
    // do not, comments, a line without an equals sign, bytes above 0x7F and a second section of
    // the same name.
    const QByteArray lines[] = {
        "; Vokari settings",
        "[SpeedData]",
        "Name1=Alice",
        "name1=Duplicate",
        "  Num1 =  555-1234  ",
        "Log1=",
        "Quoted=\"  padded  \"",
        "Single='x'",
        "Mismatch=\"abc'",
        "Lone=\"",
        "Long=" + kLong70,
        ";Name2=commented",
        "junk line without equals",
        "Name2 = Bob",
        "Umlaut=M\xFCller",
        "Nbsp=\xA0x\xA0",
        "Eq=a=b",
        "",
        "[ speeddata ]",
        "Name3=second section",
        "[wClock]",
        "PlayPath=c:\\tpod\\tpod.exe /play shuffle",
    };
    QByteArray out;
    for (const QByteArray& l : lines) out += l + eol;
    return out;
}

class ProfileFileTest : public ::testing::Test {
protected:
    TempDataDir dir;
    ProfileFile ini{QStringLiteral("Vokari.ini")};
};

TEST_F(ProfileFileTest, ReadSemantics) {
    struct Case {
        const char* section;
        const char* key;
        // Counts a place for a terminating null, so at most buffer - 1 characters come back: 63 of
        // the long value's 70 for 64, and none for 1.
        int buffer;
        // std::nullopt means there is no such key; an empty string means it is there without a
        // value.
        std::optional<QString> value;
    } cases[] = {
        {"SpeedData", "Name1", 64, "Alice"},
        {"SPEEDDATA", "NAME1", 64, "Alice"},  // case-insensitive; the first duplicate wins
        {"SpeedData", "Num1", 64, "555-1234"},
        {"SpeedData", "Log1", 64, ""},  // present but empty
        {"SpeedData", "Job1", 64, std::nullopt},
        {"SpeedData", "Quoted", 64, "  padded  "},
        {"SpeedData", "Single", 64, "x"},
        {"SpeedData", "Mismatch", 64, "\"abc'"},
        {"SpeedData", "Lone", 64, "\""},
        {"SpeedData", "Long", 64, QString::fromLatin1(kLong70.left(63))},
        {"SpeedData", "Long", 71, QString::fromLatin1(kLong70)},
        {"SpeedData", "Long", 1, ""},
        {"SpeedData", "Name2", 64, "Bob"},  // the commented-out copy is ignored
        {"SpeedData", ";Name2", 64, std::nullopt},
        {"SpeedData", "junk line without equals", 64, std::nullopt},
        {"SpeedData", "Umlaut", 64, QString::fromUtf8("M\u00FCller")},
        {"SpeedData", "Nbsp", 64, QString::fromUtf8("\u00A0x\u00A0")},  // only blanks are trimmed
        {"SpeedData", "Eq", 64, "a=b"},
        {"SpeedData", "Name3", 64, std::nullopt},  // only in the second [SpeedData]
        {" speeddata ", " name1 ", 64, "Alice"},
        {"wClock", "PlayPath", 64, "c:\\tpod\\tpod.exe /play shuffle"},
        {"wClock", "Name1", 64, std::nullopt},
        {"Envelope", "RtnX", 25, std::nullopt},
        {"", "Name1", 64, std::nullopt},
        {"SpeedData", "", 64, std::nullopt},
    };
    // A lone CR must end a line just as CR LF and LF do.
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        dir.Write("Vokari.ini", Sample(eol));
        for (const Case& c : cases) {
            EXPECT_EQ(
                ini.Lookup(QString::fromLatin1(c.section), QString::fromLatin1(c.key), c.buffer),
                c.value)
                << "[" << c.section << "] " << c.key << " /" << c.buffer << " eol "
                << eol.toHex().constData();
            // A section read once answers as the file does.
            EXPECT_EQ(ini.ReadSection(QString::fromLatin1(c.section))
                          .Lookup(QString::fromLatin1(c.key), c.buffer),
                      c.value)
                << "section read: [" << c.section << "] " << c.key << " /" << c.buffer;
        }
    }
}

TEST_F(ProfileFileTest, ReadAndReadOrTreatEmptyAsTheStoresDo) {
    dir.Write("Vokari.ini", Sample("\r\n"));
    EXPECT_EQ(ini.Read(u"SpeedData", u"Job1", 64), "");
    EXPECT_EQ(ini.Read(u"SpeedData", u"Name1", 64), "Alice");
    EXPECT_EQ(ini.ReadOr(u"SpeedData", u"Log1", 64, "dflt"), "dflt");
    EXPECT_EQ(ini.ReadOr(u"SpeedData", u"Job1", 64, "dflt"), "dflt");
    // A buffer of 1 has no room for a character, so the value reads as empty and the default takes
    // its place.
    EXPECT_EQ(ini.ReadOr(u"SpeedData", u"Long", 1, "dflt"), "dflt");
    EXPECT_EQ(ini.ReadOr(u"SpeedData", u"Name1", 64, "dflt"), "Alice");
}

TEST_F(ProfileFileTest, FileIsFoundInAnyCaseAndReadAfresh) {
    // The file on disk is in lower case while `ini` asks for Vokari.ini.
    dir.Write("vokari.ini", "[A]\r\nk=1\r\n");
    EXPECT_EQ(ini.Read(u"A", u"k", 16), "1");
    dir.Write("vokari.ini", "[A]\r\nk=2\r\n");  // edited between calls
    EXPECT_EQ(ini.Read(u"A", u"k", 16), "2");
    ASSERT_TRUE(ini.Write(u"A", u"k", "3"));
    // Write must change the file that was found. A second one differing only in case would leave
    // two sets of settings.
    EXPECT_FALSE(QFileInfo::exists("Vokari.ini"));
    EXPECT_EQ(dir.Read("vokari.ini"), "[A]\r\nk=3\r\n");
}

TEST_F(ProfileFileTest, WriteChangesOnlyItsOwnLine) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray before;
        // The whole file is given, so a change to another line shows: x = "q" keeps its blanks,
        // while the line written loses those round its equals sign.
        QByteArray after;
    } cases[] = {
        {"replace keeps the key's spelling and the first duplicate", "speeddata", "NAME1", "Carol",
         "; top\r\n[SpeedData]\r\n  Name1 = Alice \r\nname1=Dup\r\n\r\n[wClock]\r\nx = \"q\" \r\n",
         "; top\r\n[SpeedData]\r\nName1=Carol\r\nname1=Dup\r\n\r\n[wClock]\r\nx = \"q\" \r\n"},
        {"new key goes after the section's last line", "SpeedData", "Num1", "555",
         "[SpeedData]\r\nName1=A\r\n;note\r\n\r\n\r\n[wClock]\r\nx=1\r\n",
         "[SpeedData]\r\nName1=A\r\n;note\r\nNum1=555\r\n\r\n\r\n[wClock]\r\nx=1\r\n"},
        {"new key into an empty section", "Empty", "k", "v", "[Empty]\r\n\r\n[B]\r\n",
         "[Empty]\r\nk=v\r\n\r\n[B]\r\n"},
        {"new key into the first of two like-named sections", "A", "k", "v",
         "[A]\r\na=1\r\n[a]\r\nb=2\r\n", "[A]\r\na=1\r\nk=v\r\n[a]\r\nb=2\r\n"},
        {"new section after a blank line", "Envelope", "RtnX", "2160", "[SpeedData]\r\nName1=A\r\n",
         "[SpeedData]\r\nName1=A\r\n\r\n[Envelope]\r\nRtnX=2160\r\n"},
        {"no second blank line", "Envelope", "RtnX", "2160", "[SpeedData]\r\nName1=A\r\n\r\n",
         "[SpeedData]\r\nName1=A\r\n\r\n[Envelope]\r\nRtnX=2160\r\n"},
        {"new file", "MsgOptions", "MS1", "0", QByteArray(), "[MsgOptions]\r\nMS1=0\r\n"},
        {"LF and lone CR ends become CR LF", "B", "k", "2", "[A]\nx=1\r[B]\nk=1\nlast",
         "[A]\r\nx=1\r\n[B]\r\nk=2\r\nlast\r\n"},
        {"Windows-1252 value", "S", "Name", "M\u00FCller \u20AC", "",
         "[S]\r\nName=M\xFCller \x80\r\n"},
        {"line ends in a value become blanks", "S", "k", "a\r\nb\nc", "[S]\r\nk=old\r\nz=1\r\n",
         "[S]\r\nk=a  b c\r\nz=1\r\n"},
    };
    for (const Case& c : cases) {
        // A null array means there is no file at all, while "" stands for an existing empty one.
        if (c.before.isNull())
            QFile::remove("Vokari.ini");
        else
            dir.Write("Vokari.ini", c.before);
        EXPECT_TRUE(ini.Write(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                              QString::fromUtf8(c.value)))
            << c.name;
        // CR and LF each become one blank, so "a\r\nb\nc" is stored with two blanks before b and
        // one before c. A last line without an end gets CR LF.
        EXPECT_EQ(dir.Read("Vokari.ini"), c.after) << c.name;
    }
}

TEST_F(ProfileFileTest, ValueWithLineEndsDoesNotSpillIntoOtherKeys) {
    ASSERT_TRUE(ini.Write(u"S", u"k", "one\r\n[Evil]\r\nz=2"));
    EXPECT_EQ(ini.Read(u"S", u"k", 64), "one  [Evil]  z=2");
    // Had the line ends been written as they are, the value would have opened a section of its
    // own.
    EXPECT_EQ(ini.Lookup(u"Evil", u"z", 64), std::nullopt);
}

// Reading strips one pair of matching quotes, so Write puts a second pair round a value that
// already has one: 'single' is stored as "'single'" and comes back whole. A quote at one end only,
// or two that differ, are not stripped and need no extra pair.
TEST_F(ProfileFileTest, AValueInQuotesReadsBackWithThem) {
    struct Case {
        const char* value;
        const char* line;  // as it stands in the file
        // Null where the value reads back just as it was given.
        const char* read;
    } cases[] = {
        {"\"C:\\My Player\\play.exe\" \"a song.mp3\"",
         "k=\"\"C:\\My Player\\play.exe\" \"a song.mp3\"\"", nullptr},
        {"'single'", "k=\"'single'\"", nullptr},
        {"\"\"", "k=\"\"\"\"", nullptr},
        {"  \"padded\"  ", "k=\"  \"padded\"  \"", nullptr},
        {"\"only at the start", "k=\"only at the start", nullptr},
        {"\"mixed'", "k=\"mixed'", nullptr},
        {"\"", "k=\"", nullptr},
        {"plain", "k=plain", nullptr},
        // Blanks round a value without quotes go, as ever.
        {"  blanks  ", "k=  blanks  ", "blanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(ini.Write(u"S", u"k", QString::fromLatin1(c.value)));
        EXPECT_EQ(dir.Read("Vokari.ini"), "[S]\r\n" + QByteArray(c.line) + "\r\n");
        EXPECT_EQ(ini.Read(u"S", u"k", 64), QString::fromLatin1(c.read ? c.read : c.value));
    }
}

TEST_F(ProfileFileTest, EmptyNamesAreRefused) {
    EXPECT_FALSE(ini.Write(u"", u"k", "v"));
    EXPECT_FALSE(ini.Write(u"S", u"", "v"));
    EXPECT_FALSE(ini.Write(u"S", u" ", "v"));
    // A line end in a section name would write a second header into the file.
    EXPECT_FALSE(ini.Write(u"S\n[T]", u"k", "v"));
    // A refused write must not leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists("Vokari.ini"));
}

TEST_F(ProfileFileTest, UnwritableLocationFailsAndKeepsTheOldFile) {
    dir.Write("plain", "x");
    // One path has no directory, the other has a plain file where a directory should be.
    for (const char* path : {"no-such-dir/Vokari.ini", "plain/Vokari.ini"}) {
        ProfileFile bad{QString::fromLatin1(path)};
        EXPECT_FALSE(bad.Write(u"S", u"k", "v")) << path;
        EXPECT_EQ(bad.Lookup(u"S", u"k", 64), std::nullopt) << path;
    }
    EXPECT_EQ(dir.Read("plain"), "x");

    // A settings file that cannot be read must not be replaced by a new one.
    ASSERT_TRUE(QDir().mkdir("Vokari.ini"));
    // A directory of that name exists but cannot be read as settings, so the write must fail
    // instead of starting from an empty file.
    EXPECT_FALSE(ini.Write(u"S", u"k", "v"));
    EXPECT_TRUE(QFileInfo("Vokari.ini").isDir());
}

TEST_F(ProfileFileTest, ReadOnlyFileIsLeftAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const QByteArray before = "[S]\r\nk=old\r\n";
    dir.Write("Vokari.ini", before);
    // Only the directory loses its write permission, not the file. The write still has to fail,
    // and the old contents must be whole afterwards.
    QFile::setPermissions(dir.Path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(ini.Write(u"S", u"k", "new"));
    // Given back so that the temporary directory can be emptied and removed.
    QFile::setPermissions(dir.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(dir.Read("Vokari.ini"), before);
}

TEST_F(ProfileFileTest, GarbageFileReadsAsEmptyAndKeepsItsLinesOnWrite) {
    QByteArray all;
    // 37 is odd, so b * 37 modulo 256 takes each byte value once a round, in mixed order: 0, 37,
    // 74 and so on, with b = 7 giving 259 - 256 = 3.
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) all.append(static_cast<char>((b * 37 + round) & 0xFF));
    dir.Write("Vokari.ini", all);
    EXPECT_EQ(ini.Lookup(u"SpeedData", u"Name1", 64), std::nullopt);
    EXPECT_TRUE(ini.Write(u"SpeedData", u"Name1", "x"));
    EXPECT_EQ(ini.Read(u"SpeedData", u"Name1", 64), "x");

    // Without line-end bytes the garbage is one line and must survive byte for byte.
    QByteArray junk;
    // Without '[' no line can pass for a section header.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != '[') junk.append(static_cast<char>(b));
    dir.Write("Vokari.ini", junk + "\n" + junk);
    EXPECT_EQ(ini.Lookup(u"SpeedData", u"Name1", 64), std::nullopt);
    ASSERT_TRUE(ini.Write(u"SpeedData", u"Name1", "x"));
    // The LF between the two lines becomes CR LF, the last line gets an end, and a blank line sets
    // off the new section.
    EXPECT_EQ(dir.Read("Vokari.ini"), junk + "\r\n" + junk + "\r\n\r\n[SpeedData]\r\nName1=x\r\n");
}

TEST_F(ProfileFileTest, RemoveKeyAndSection) {
    const QByteArray before =
        "[A]\r\nk=1\r\nK = 2\r\nother=3\r\n\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n; end\r\n";
    dir.Write("Vokari.ini", before);
    // Both k=1 and K = 2 go, since the second would otherwise become the value. The later [a]
    // keeps its k=5, as keys are looked up in the first section of a name only.
    EXPECT_TRUE(ini.RemoveKey(u"a", u"k"));
    EXPECT_EQ(ini.Lookup(u"A", u"k", 64), std::nullopt);  // no duplicate resurfaces
    EXPECT_EQ(dir.Read("Vokari.ini"),
              "[A]\r\nother=3\r\n\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n; end\r\n");

    // Removing what is not there counts as success; only an empty name is refused.
    EXPECT_TRUE(ini.RemoveKey(u"A", u"absent"));
    EXPECT_TRUE(ini.RemoveKey(u"Nowhere", u"k"));
    EXPECT_FALSE(ini.RemoveKey(u"", u"k"));

    // Unlike RemoveKey this takes both [A] and [a], with the comment at the end. Had the second
    // stayed, its k=5 would now be found.
    EXPECT_TRUE(ini.RemoveSection(u"A"));
    EXPECT_EQ(ini.Lookup(u"A", u"k", 64), std::nullopt);
    EXPECT_EQ(dir.Read("Vokari.ini"), "[B]\r\nk=4\r\n");
    EXPECT_TRUE(ini.RemoveSection(u"Nowhere"));
    EXPECT_EQ(dir.Read("Vokari.ini"), "[B]\r\nk=4\r\n");
}

}  // namespace
