#pragma once
// The program-wide book state: at most one book open on the shared handle, the
// record counts as found by the last opening of each book, the one shared
// record buffer and the name index of the last listing.
#include <QFile>
#include <QString>
#include <array>
#include <memory>

#include "base/bookrecord.h"
#include "base/nameindex.h"

struct BookState {
    qint16 OpenBookNo = 0;  // 0 = none
    QString BookFileName;
    std::array<qint16, 6> RecordCount{};  // index 1..5
    BookRecord Buffer;
    NameIndex nameIndex;
    std::unique_ptr<QFile> handle;
};
