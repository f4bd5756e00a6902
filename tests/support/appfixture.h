#pragma once
// The program context of a test, and helpers that make book records and read
// their fields from the bytes of a file.
#include <QByteArray>
#include <QString>

#include "base/bookrecord.h"
#include "bookfile.h"
#include "contextfixture.h"

class AppFixture : public ContextFixture {
protected:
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
