#pragma once
// "&Find" and "&Again" of the calendar window: an exact, case-sensitive search
// through the whole book, which brings up the day of the hit, then the
// occurrence in that day's shown text.
//
// The window: AskString (Find only), then NextDay; it sets its calendar to the
// day (the day change stores and shows it) and selects SelectIn(shown text)
// for the length of String().
#include <QString>
#include <optional>

class AppointmentBook;
class Clipboard;
class Prompter;

class ApptSearch {
public:
    // Back to the start of the book and of the text, then the input box with
    // the previous string. False when cancelled.
    bool AskString(Prompter& prompter);
    // The day holding the next hit. The shown day is stored first, so that
    // what was just typed is searched too. Nothing for an empty string, and
    // nothing (after saying so) when the rest of the book has no hit.
    std::optional<int> NextDay(AppointmentBook& book, Prompter& prompter, Clipboard& clipboard);
    // Where to select the string in the shown text: the occurrence the book
    // search found; nothing when the hit lay in a header line.
    std::optional<qsizetype> SelectIn(const QString& shownText);

    const QString& String() const { return needle_; }

private:
    QString needle_;
    qsizetype bookPos_ = 0;
    int searchedBook_ = 0;
    int occurrence_ = -1;  // of the hit among the string's occurrences in its day's text
};
