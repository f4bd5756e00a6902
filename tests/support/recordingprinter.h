/*
 * Begin appends a Document, the print calls fill the last one while `open` is set, and End closes
 * it but keeps the record for the test to inspect. Print calls outside that span are dropped.
 */
#pragma once
// A Printer for tests: records every document page by page instead of
// printing. `beginError` / `endError` make Begin / End fail with that text.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/printer.h"

class RecordingPrinter : public Printer {
public:
    struct Placed {
        int xTwips;
        int yTwips;
        QString text;
        PrintFont font;
    };
    struct Document {
        PageOrientation orientation;
        PrintFont font;
        std::vector<QStringList> pages;  // the lines of each page
        std::vector<Placed> placed;
        bool ended = false;
    };

    bool Begin(PageOrientation orientation, const PrintFont& font, QString* error) override {
        // A refused Begin adds no document and leaves `open` as it was.
        if (!beginError.isEmpty()) {
            if (error) *error = beginError;
            return false;
        }
        // The document starts with one empty page, so PrintLine can use pages.back() before any
        // NewPage. Two lines, a NewPage and one line give pages of 2 and 1 lines.
        documents.push_back({orientation, font, {QStringList()}, {}, false});
        open = true;
        return true;
    }
    void PrintLine(const QString& text) override {
        if (open) documents.back().pages.back() << text;
    }
    void NewPage() override {
        if (open) documents.back().pages.emplace_back();
    }
    // Placed text goes into a list for the whole document, without its page, and does not appear
    // in `pages`.
    void PrintAt(int xTwips, int yTwips, const QString& text, const PrintFont& font) override {
        if (open) documents.back().placed.push_back({xTwips, yTwips, text, font});
    }
    bool End(QString* error) override {
        // Without an open document the result is false and `error` is left untouched.
        if (!open) return false;
        open = false;
        // Set before endError is looked at, so a failing End still leaves the document marked as
        // ended.
        documents.back().ended = true;
        if (!endError.isEmpty()) {
            if (error) *error = endError;
            return false;
        }
        return true;
    }
    QString Destination() const override { return destination; }
    bool PrintsToFile() const override { return toFile; }

    std::vector<Document> documents;
    bool open = false;
    QString destination = QStringLiteral("LaserJet");
    bool toFile = false;
    QString beginError;
    QString endError;
};
