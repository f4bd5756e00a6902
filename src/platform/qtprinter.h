#pragma once
// The Printer of the running program, over QPrinter and QPainter. A document
// goes to the PDF file named by Vokari.ini [Printer] "PdfFile" when that is
// set; otherwise to the system's default printer (CUPS), or to the first
// printer there is; and with no printer set up at all to "Vokaprnt.pdf" in
// the data directory. A print queue that is stopped or refuses documents is
// refused before a page is drawn, with the reason. Needs a running
// QGuiApplication.
#include <QFont>
#include <QPageLayout>
#include <QStringList>
#include <memory>

#include "platform/printer.h"

class ProfileFile;
class QPainter;
class QPrinter;

class QtPrinter : public Printer {
public:
    explicit QtPrinter(ProfileFile& ini);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    bool Begin(PageOrientation orientation, const PrintFont& font, QString* error) override;
    void PrintLine(const QString& text) override;
    void NewPage() override;
    void PrintAt(int xTwips, int yTwips, const QString& text, const PrintFont& font) override;
    bool End(QString* error) override;

    QString Destination() const override;
    bool PrintsToFile() const override;

    static inline const QString kSection = QStringLiteral("Printer");
    static inline const QString kPdfKey = QStringLiteral("PdfFile");
    static inline const QString kDefaultPdfFile = QStringLiteral("Vokaprnt.pdf");

    // The font a document's lines are printed in: the one asked for, or the
    // system's fixed-pitch font when that is missing, so that columns line up.
    static QFont LineFont(const PrintFont& font);

private:
    struct Target {
        bool toFile = true;
        QString name;  // the printer's name or the PDF file's full path
        bool operator==(const Target&) const = default;
    };
    Target CurrentTarget() const;
    void DrawPage();
    QString FailureText() const;

    ProfileFile& ini_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    Target target_;
    bool used_ = false;
    QPageLayout::Orientation previous_ = QPageLayout::Portrait;
    QFont lineFont_;
    QStringList lines_;  // the lines of the page being filled
    bool failed_ = false;
};
