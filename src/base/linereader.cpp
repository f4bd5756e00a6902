/*
 * Cuts a file into lines inside one reused buffer. Next looks for a line end in the bytes held and
 * has Fill bring more until a line is whole or the file ends. begin_ <= searched_ <= end_ holds
 * throughout, and Open resets all three before any reading.
 */
#include "base/linereader.h"

#include <cstring>

#include "platform/datafile.h"

bool TextLineReader::Open(const QString& name, QString* error) {
    file_.close();
    begin_ = searched_ = end_ = 0;
    atEnd_ = failed_ = false;
    error_.clear();
    // Unbuffered: the reads are large already, and one copy fewer.
    if (!OpenDataFile(file_, name, QIODevice::ReadOnly | QIODevice::Unbuffered, error))
        return false;
    size_ = file_.size();
    if (buffer_.size() < kBlock) buffer_.resize(kBlock);
    return true;
}

bool TextLineReader::Next(QByteArrayView* line) {
    for (;;) {
        const char* data = buffer_.constData();
        const void* found = std::memchr(data + searched_, '\n', end_ - searched_);
        qsizetype stop = -1;
        if (found) {
            stop = static_cast<const char*>(found) - data;
        } else if (atEnd_) {
            // At the end of the file, bytes left over are a last line without LF; with none left,
            // each further call gives false.
            if (begin_ == end_) return false;
            stop = end_;
        }
        if (stop >= 0) {
            QByteArrayView view(data + begin_, stop - begin_);
            if (view.endsWith('\r')) view.chop(1);
            *line = view;
            begin_ = searched_ = std::min(stop + 1, end_);
            return true;
        }
        // The next pass looks only at the new bytes, not at the start of a long line again.
        searched_ = end_;
        if (!Fill()) return false;
    }
}

bool TextLineReader::Fill() {
    if (failed_ || !file_.isOpen()) return false;
    // The part of a line read so far goes to the front; a line longer than
    // the buffer makes it grow.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + begin_, end_ - begin_);
        end_ -= begin_;
        searched_ -= begin_;
        begin_ = 0;
    }
    // With no free room the read would return 0, which counts below as the end of the file.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const qint64 n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    if (n == 0) {
        atEnd_ = true;
        file_.close();
    }
    end_ += n;
    return true;
}
