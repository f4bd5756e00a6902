#pragma once
// The "Selection List" window: a caption line over rows of check boxes, one
// per bit of a field mask, with "&OK", "&Cancel" and "&Help". The import asks
// it which fields its file holds; the listings which fields to print.
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

struct SelectionBox {
    QString caption;         // "Ph1", "2", ...
    QString accessibleName;  // empty: the caption ("2" alone says little)
};

// One row of boxes. A caption of a lone digit ("2".."6") stands for the second
// and later phone or BBS entry and is named after its group for screen readers.
inline std::vector<SelectionBox> SelectionBoxRow(std::initializer_list<const char*> captions,
                                                 const QString& group = QString()) {
    std::vector<SelectionBox> row;
    for (const char* caption : captions) {
        const QString text = QString::fromLatin1(caption);
        const bool numbered = text.size() == 1 && text.at(0).isDigit();
        row.push_back({text, numbered ? group + u' ' + text : QString()});
    }
    return row;
}

struct SelectionListRequest {
    QString prompt;  // the caption line above the boxes
    // The boxes in rows; bit k is the k-th box counted across the rows in order.
    std::vector<std::vector<SelectionBox>> rows;
    quint32 mask = 0;            // the boxes checked when the window opens
    std::function<void()> help;  // "&Help"; the button is disabled without it
};

struct SelectionListView {
    virtual ~SelectionListView() = default;
    // Shows the window modally: the mask of the checked boxes after "&OK",
    // 0 after "&Cancel".
    virtual quint32 ChooseFields(const SelectionListRequest& request) = 0;
};
