// Start-up of the real program on four full books, from the process start to
// the first paint of its main window on an X display, against a minimal Qt
// Widgets program with one label started the same way in the same rounds.
#include <QFile>
#include <memory>

#include "base/bookfiles.h"
#include "base/bookrecord.h"
#include "bench.h"
#include "datasets.h"
#include "firstpaint.h"
#include "startonce.h"

namespace {

constexpr int kFullBook = 32765;

// A data directory whose four books are full: a first start makes book 1
// with its settings records, and the names follow them.
bool MakeFourFullBooks(const WorkDir& work) {
    if (!StartOnce(work.Path())) return false;
    QFile book1(work.Path() + QStringLiteral("/") + BookFileNameOf(1));
    QFile names(DataSets::Get().BookFile(kFullBook));
    if (!book1.open(QIODevice::Append) || !names.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = names.readAll();
    if (bytes.size() != qint64(kFullBook) * BookRecord::kSize || book1.write(bytes) < 0)
        return false;
    book1.close();
    for (int book = 2; book <= 4; ++book)
        work.Place(DataSets::Get().BookFile(kFullBook), BookFileNameOf(book));
    QFile::remove(work.Path() + QStringLiteral("/vokatel.lock"));
    return true;
}

}  // namespace

bool AddStartupRows(Rows& rows, const Options&, QString* why) {
    std::shared_ptr<FirstPaint> display = FirstPaint::Start(why);
    if (!display) return false;
    auto work = std::make_shared<WorkDir>();
    if (!MakeFourFullBooks(*work)) {
        *why = QStringLiteral("four full books not made");
        return false;
    }
    const QString dir = work->Path();
    Row row;
    row.operation = "StartUp to first paint";
    row.size = "4 full books";
    row.dir = dir;
    row.inputBytes = 4.0 * kFullBook * BookRecord::kSize;
    row.memory = false;  // another process's: the steps read it
    row.op.name = "vokatel";
    row.op.run = [display, work, dir](Measure& m) {
        return display->Time({QStringLiteral(VOKATEL_PROGRAM), QStringLiteral("--data-dir"), dir},
                             dir, {QStringLiteral("VOKATEL_NO_SPLASH_PAUSE=1")}, &m.ms, &m.peakKb);
    };
    // Killed once painted: the lock of a copy that is gone is let go.
    row.op.after = [dir] { QFile::remove(dir + QStringLiteral("/vokatel.lock")); };
    row.floor.name = "Qt label window";
    row.floor.run = [display, dir](Measure& m) {
        return display->Time({QStringLiteral(VOKATEL_LABEL_WINDOW)}, dir, {}, &m.ms, &m.peakKb);
    };
    rows.push_back(std::move(row));
    return true;
}
