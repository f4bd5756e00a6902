#pragma once
// Many short texts (the names of a book) one after the other in a single
// string: text i is text_[at_[i], at_[i + 1]). A full book's names are then
// one allocation instead of one string each, and views into it stay valid
// for as long as nothing is appended.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class NameTexts {
public:
    NameTexts() = default;
    explicit NameTexts(const QStringList& texts) {
        qsizetype total = 0;
        for (const QString& t : texts) total += t.size();
        Reserve(static_cast<int>(texts.size()), total);
        for (const QString& t : texts) Append(t);
    }

    void Clear() {
        text_.clear();
        at_.assign(1, 0);
    }
    void Reserve(int count, qsizetype chars) {
        text_.reserve(chars);
        at_.reserve(static_cast<size_t>(count) + 1);
    }
    void Append(QStringView text) {
        text_.append(text);
        at_.push_back(text_.size());
    }

    int Count() const { return static_cast<int>(at_.size()) - 1; }
    bool IsEmpty() const { return at_.size() == 1; }
    // Text 0..Count()-1.
    QStringView At(int i) const {
        const size_t k = static_cast<size_t>(i);
        return QStringView(text_).sliced(at_[k], at_[k + 1] - at_[k]);
    }

private:
    QString text_;
    std::vector<qsizetype> at_ = {0};
};
