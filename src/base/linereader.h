#pragma once
// The lines of a text file of the data directory read a block at a time, so
// that a file of any size is gone through in little memory. The lines are
// those of SplitTextLines: LF or CR LF ends a line, and a last line end does
// not start another line.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

class TextLineReader {
public:
    // Opens `name` as OpenDataFile does. False, with the reason, when it
    // cannot be opened or is no regular file.
    bool Open(const QString& name, QString* error = nullptr);
    // The next line, without its line end, in the file's own bytes; valid
    // until the next call. False at the end of the file, or when reading
    // failed (then Failed() and Error() say so).
    bool Next(QByteArrayView* line);
    bool Failed() const { return failed_; }
    QString Error() const { return error_; }
    // The size of the file when it was opened.
    qint64 Size() const { return size_; }

private:
    bool Fill();

    static constexpr qsizetype kBlock = 256 * 1024;
    QFile file_;
    QByteArray buffer_;
    qsizetype begin_ = 0;     // the start of the next line
    qsizetype searched_ = 0;  // no line end before this
    qsizetype end_ = 0;       // the bytes read so far end here
    qint64 size_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    QString error_;
};
