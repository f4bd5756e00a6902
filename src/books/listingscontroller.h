#pragma once
// Wires the listings and envelopes into the main window: "&Print Book",
// "&Save to File" and "&Label/Export File" per book, "&Vw", and "&Env" of
// the Address Book window; offers the "Envelope Setup" window to the options
// window. Its windows are children of the main window, and it uses the name
// selection of the BookController: it must go before either does.
#include <memory>

struct AppContext;
class BookController;
class EnvelopePrinting;
class EnvelopeSetupWindow;
class Listings;
class MainWindow;
class MessageControl;
class Printer;
class SelectionListWindow;
class WindowTaskChooserView;

class ListingsController {
public:
    ListingsController(AppContext& ctx, MainWindow& main, BookController& books,
                       MessageControl& messages, Printer& printer);
    ~ListingsController();
    ListingsController(const ListingsController&) = delete;
    ListingsController& operator=(const ListingsController&) = delete;

    // "Envelope Setup" of the options window.
    void OpenEnvelopeSetup();

    Listings& listings() { return *listings_; }
    EnvelopePrinting& envelopes() { return *envelopes_; }
    SelectionListWindow& selectionListWindow() { return *selectionList_; }
    EnvelopeSetupWindow& envelopeSetupWindow() { return *envelopeSetup_; }

private:
    AppContext& ctx_;
    MainWindow& main_;
    BookController& books_;
    std::unique_ptr<SelectionListWindow> selectionList_;
    std::unique_ptr<WindowTaskChooserView> chooser_;
    std::unique_ptr<EnvelopeSetupWindow> envelopeSetup_;
    std::unique_ptr<Listings> listings_;
    std::unique_ptr<EnvelopePrinting> envelopes_;
};
