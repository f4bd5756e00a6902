#pragma once
// A program context on a temporary data directory, with scripted answers.
#include <QByteArray>
#include <QString>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "bookfile.h"
#include "fakeclock.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

class AppFixture : public ::testing::Test {
protected:
    TempDataDir dir;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};

    static BookRecord Named(const QString& name, qint16 recNo) {
        BookRecord r;
        r.Name = name;
        r.RecNo = recNo;
        r.LogCalls = 1;
        return r;
    }
    // The text field of `width` bytes at `offset` of record r (1-based) of a file.
    static QByteArray Field(const QByteArray& file, int r, int offset, int width) {
        return file.mid((r - 1) * BookRecord::kSize + offset, width);
    }
    static qint16 Int16(const QByteArray& file, int r, int offset) {
        const int at = (r - 1) * BookRecord::kSize + offset;
        return static_cast<qint16>(static_cast<quint8>(file[at]) |
                                   (static_cast<quint8>(file[at + 1]) << 8));
    }
    static QByteArray Padded(const char* text, int width) {
        QByteArray b(text);
        b.append(QByteArray(width - b.size(), ' '));
        return b;
    }
};
