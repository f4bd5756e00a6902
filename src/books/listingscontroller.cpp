/*
 * Connects the listing and envelope code to the menu and the Address Book window. A menu command
 * runs its handler, which calls Listings with the book number and then FocusNumber on the main
 * window. The envelope command goes through BookController instead. The handlers hold pointers and
 * references into this object, so the destructor replaces them before the members are destroyed.
 */
#include "books/listingscontroller.h"

#include <QPushButton>

#include "base/appcontext.h"
#include "base/logchooserwindow.h"
#include "books/bookcontroller.h"
#include "books/envelope.h"
#include "books/envelopesetupwindow.h"
#include "books/listings.h"
#include "books/selectionlistwindow.h"
#include "mainwin/mainwindow.h"

namespace {

const QString kEnvelopeHelpTopic = QStringLiteral("Print Envelopes");

// The destructor walks this list, so a command wired in the constructor must be here too, or its
// handler would outlive the object it points to.
constexpr MenuCommand kCommands[] = {MenuCommand::PrintBook, MenuCommand::SaveToFile,
                                     MenuCommand::LabelExport, MenuCommand::ViewBooks};

}  // namespace

// Listings keeps a reference to the selection window, so selectionList_ has to be declared, and
// thus built, before listings_.
ListingsController::ListingsController(AppContext& ctx, MainWindow& main, BookController& books,
                                       MessageControl& messages, Printer& printer)
    : ctx_(ctx),
      main_(main),
      books_(books),
      selectionList_(std::make_unique<SelectionListWindow>(&main)),
      chooser_(std::make_unique<WindowTaskChooserView>(&main)),
      envelopeSetup_(std::make_unique<EnvelopeSetupWindow>(
          ctx.ini, ctx.prompter,
          [&ctx] {
              // Tested at the moment of the call through the captured context, so a hook set later
              // still works.
              if (ctx.showHelp) ctx.showHelp(kEnvelopeHelpTopic);
          },
          &main)),
      listings_(std::make_unique<Listings>(ctx, messages, printer, *selectionList_)),
      envelopes_(std::make_unique<EnvelopePrinting>(ctx, messages, printer, books.names())) {
    MainMenu& menu = main.menu();
    auto wire = [this, &menu](MenuCommand command, ListOutput output, bool oneLine) {
        // Captured by value, because the parameters of wire are gone by the time the command runs.
        menu.SetHandler(command, [this, output, oneLine](int book) {
            listings_->ListBook(book, output, oneLine);
            main_.FocusNumber();
        });
    };
    wire(MenuCommand::PrintBook, ListOutput::Printer, false);
    wire(MenuCommand::SaveToFile, ListOutput::File, false);
    wire(MenuCommand::LabelExport, ListOutput::File, true);
    menu.SetHandler(MenuCommand::ViewBooks, [this](int) {
        listings_->ViewOrPrintBooks(*chooser_, books_.browser());
        main_.FocusNumber();
    });
    EnvelopePrinting& envelopes = *envelopes_;
    books.SetEnvelopePrinting(
        [&envelopes](int book, const BookRecord& entry) { envelopes.PrintEnvelope(book, entry); });
    main_.Refresh();
}

ListingsController::~ListingsController() {
    // The menu and the Address Book window keep their handlers; past this
    // point they must not reach us.
    MainMenu& menu = main_.menu();
    // A handler that does nothing takes the place of each one set.
    for (MenuCommand c : kCommands)
        if (menu.HasHandler(c)) menu.SetHandler(c, [](int) {});
    books_.SetEnvelopePrinting(nullptr);
}

void ListingsController::OpenEnvelopeSetup() {
    // The help hook may have been set after we were made.
    envelopeSetup_->helpButton()->setEnabled(static_cast<bool>(ctx_.showHelp));
    envelopeSetup_->Run();
}
