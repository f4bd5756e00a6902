#pragma once
// The printer: a document of text lines in one font, page after page, or of
// texts placed at positions in twips (envelopes). The real one prints on the
// system's default printer, or into a PDF file when none is set up; either
// way it says where the pages went.
#include <QString>

enum class PageOrientation { Portrait, Landscape };

struct PrintFont {
    QString family;
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

class Printer {
public:
    virtual ~Printer() = default;

    // Starts a document on a fresh page with the orientation and the font of
    // its lines. False, with a sentence for the user in `error`, when the
    // printer or the file cannot be opened or the printer would not print
    // the document now; nothing then needs ending.
    virtual bool Begin(PageOrientation orientation, const PrintFont& font, QString* error) = 0;
    // The next line below the previous one; a full page goes on to the next.
    virtual void PrintLine(const QString& text) = 0;
    virtual void NewPage() = 0;
    // Text whose top left corner is the given distance right of and below the
    // top left corner of the printable area (1440 twips to the inch).
    virtual void PrintAt(int xTwips, int yTwips, const QString& text, const PrintFont& font) = 0;
    // Ends the document and puts the orientation from before Begin back.
    // False, with `error`, when the document could not be printed.
    virtual bool End(QString* error) = 0;

    // Where the last document went: the printer's name, or the full path of
    // the PDF file.
    virtual QString Destination() const = 0;
    virtual bool PrintsToFile() const = 0;
};

// The two layouts of a printed text file: plain pages and the wide pages of
// the line printer.
enum class PrintKind { Plain, Wide };

struct PrintLayout {
    PageOrientation orientation;
    PrintFont font;
};

inline PrintLayout LayoutOf(PrintKind kind) {
    if (kind == PrintKind::Plain)
        return {PageOrientation::Portrait, {QStringLiteral("Courier New"), 10.0}};
    return {PageOrientation::Landscape, {QStringLiteral("LinePrinter"), 7.5}};
}
