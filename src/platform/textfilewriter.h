#pragma once
// A text file written line by line (CR LF after each, Windows-1252). A user's
// file goes through a temporary file that replaces the old one only once it is
// complete; a work file, made anew by every run and deleted at start-up, is
// written straight, without the flush to disk of a safe save.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <algorithm>
#include <memory>

#include "platform/codec.h"
#include "platform/datafile.h"

class TextFileWriter {
public:
    enum class Kind { Saved, Work };
    explicit TextFileWriter(const QString& name, Kind kind = Kind::Saved);
    ~TextFileWriter();

    void operator()(const QString& line) { Line(Ansi::Encode(line)); }
    // A line already in Windows-1252, after `prefix`. Lines are gathered and
    // written in large pieces, as a listing has tens of thousands of them.
    void Line(QByteArrayView line, QByteArrayView prefix = {}) {
        if (!ok_) return;
        const qsizetype at = buffer_.size();
        buffer_.resize(at + prefix.size() + line.size() + 2);
        char* out = buffer_.data() + at;
        out = std::copy_n(prefix.data(), prefix.size(), out);
        out = std::copy_n(line.data(), line.size(), out);
        out[0] = '\r';
        out[1] = '\n';
        if (buffer_.size() >= kChunk) WriteOut();
    }
    // True when the whole file is in place; otherwise a saved file keeps its
    // old content.
    bool Commit(QString* error);

private:
    static constexpr qsizetype kChunk = 256 * 1024;
    void WriteOut();

    std::unique_ptr<AtomicFile> saved_;
    std::unique_ptr<QFile> work_;
    QByteArray buffer_;
    bool ok_ = false;
    QString error_;
};
