#pragma once
// What the "Select Name" window shows and how it reacts, as core state: the
// sorted list, its current position, the type-ahead text box with its
// selected tail, and how the window was left. The list stays after the window
// is hidden, so Prev/Next can walk it.
#include <QString>

#include "books/sortednamelist.h"

class SelectNameModel {
public:
    enum class Result { Cancelled, Chosen, New };

    // Empties the window for a new listing (the list, the text box, the
    // position) and puts back the settings of a book listing.
    void Reset();
    // The listing: the names (sorted here), the caption and the book they come
    // from (0 when they are not names of a book).
    void Load(NameTexts names, const QString& caption, int book);
    void Load(const QStringList& names, const QString& caption, int book) {
        Load(NameTexts(names), caption, book);
    }

    // The window's own settings; a book listing uses the defaults.
    QString caption;
    QString okCaption = QStringLiteral("&OK");
    bool newEnabled = false;  // "&New" belongs to the job codes
    bool browseOnly = false;  // no type-ahead, no "&OK": only "&Cancel" closes
    QString countText() const { return QString::number(list_.Count()); }

    const SortedNameList& list() const { return list_; }
    int listBook() const { return listBook_; }
    int position() const { return position_; }
    void SetPosition(int position);
    // The text at the current position; empty when there is none.
    QString CurrentText() const;

    // The text box and the part of it that is selected.
    const QString& text() const { return text_; }
    int selectionStart() const { return selectionStart_; }
    int selectionLength() const { return selectionLength_; }
    bool filling() const { return filling_; }

    // The user changed the text box: select the first name beginning with
    // it, ignoring case and (as the alphabet does) accents. When the user
    // added to the text, the box is completed with that name and the rest
    // of it selected; an edit that only took characters away is not
    // completed again, or a deleted completion would come straight back.
    void TextEdited(const QString& text);
    // Backspace while the box shows a completion: the selected rest of the
    // name and the last typed character go, and the shorter text is searched
    // for without completing it. False when no completion is shown (the key
    // then edits the box as usual).
    bool EraseBack();
    // The user moved the cursor or the selection of the text box.
    void BoxSelectionChanged(int start, int length);
    // The user picked a name: it goes into the box with the part beyond what
    // was typed selected, so that further typing replaces it.
    void ItemClicked(int position);
    // "&OK", a double click, Enter: true when the window is to be hidden;
    // false (nothing selected) when the focus goes back to the text box.
    bool Accept();
    void Cancel();
    void New();
    Result result() const { return result_; }

private:
    void ShowInBox(int position);

    SortedNameList list_;
    int listBook_ = 0;
    int position_ = -1;
    QString text_;
    QString typed_;  // what the user typed, before the completion
    int selectionStart_ = 0;
    int selectionLength_ = 0;
    bool completed_ = false;  // the selected part is a completion
    bool filling_ = false;
    Result result_ = Result::Cancelled;
};
