/*
 * Gathers encoded lines in one buffer and hands them in large pieces to an AtomicFile or a plain
 * QFile, whichever the constructor made. A failed open or write clears ok_ and leaves its text in
 * error_, which Commit passes on.
 */
#include "platform/textfilewriter.h"

#include "platform/files.h"

TextFileWriter::TextFileWriter(const QString& name, Kind kind) {
    if (kind == Kind::Saved) {
        saved_ = std::make_unique<AtomicFile>();
        ok_ = saved_->Open(name, &error_);
    } else {
        // Unbuffered, so a write cut short (disk full) shows in the count
        // written; the buffer here makes the writes large.
        work_ = std::make_unique<QFile>();
        ok_ = OpenDataFile(*work_, name,
                           QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                           &error_);
    }
    // The line that takes the buffer past kChunk is added before it is written out, so the slack
    // spares a reallocation.
    buffer_.reserve(kChunk + 4096);
}

TextFileWriter::~TextFileWriter() = default;

bool TextFileWriter::Commit(QString* error) {
    if (ok_) WriteOut();
    if (saved_) {
        if (ok_) ok_ = saved_->Commit(&error_);
        if (!ok_) saved_->Cancel();
    } else if (work_) {
        work_->close();
        if (ok_ && work_->error() != QFileDevice::NoError) {
            ok_ = false;
            error_ = work_->errorString();
        }
    }
    if (!ok_) *error = error_;
    return ok_;
}

// Both callers test ok_ first, as a later success here would hide an earlier failure.
void TextFileWriter::WriteOut() {
    if (saved_) {
        ok_ = saved_->Write(buffer_, &error_);
    } else if (!WriteAll(*work_, buffer_)) {
        ok_ = false;
        error_ = work_->errorString();
    }
    // Keeps the reserved memory, which clear() would give back.
    buffer_.resize(0);
}
