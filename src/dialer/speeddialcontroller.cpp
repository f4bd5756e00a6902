/*
 * Builds the speed dialers and the calling cards and connects them to the main window through its
 * callbacks. A press goes from the window to a lambda here and on to the object that does the
 * work. The lambdas hold this controller and the dialer by reference, which is why the order of
 * destruction matters.
 */
#include "dialer/speeddialcontroller.h"

#include "base/appcontext.h"
#include "dialer/callingcards.h"
#include "dialer/cardwindow.h"
#include "dialer/dialercontroller.h"
#include "dialer/speeddial.h"
#include "dialer/speededitor.h"
#include "dialer/speededitorwindow.h"
#include "mainwin/mainwindow.h"

SpeedDialController::SpeedDialController(AppContext& ctx, MainWindow& mainWindow,
                                         DialerController& dialer,
                                         std::function<bool()> askPassword)
    : ctx_(ctx),
      main_(mainWindow),
      editorView_(std::make_unique<WindowSpeedEditorView>(&mainWindow)),
      cardView_(std::make_unique<WindowCardView>(ctx, &mainWindow)),
      speedDial_(std::make_unique<SpeedDial>(
          ctx, [&dialer] { dialer.DialKey(); }, [&mainWindow] { mainWindow.ApplyWidth(); })),
      cards_(std::make_unique<CallingCards>(ctx, *cardView_, std::move(askPassword))) {
    main_.onSpeedButton = [this](int index) { speedDial_->SpeedButtonClicked(index); };
    main_.onSpeedEdit = [this](int dialer) { OpenSpeedEditor(ctx_, dialer, *editorView_); };
    main_.onMoreDialers = [this] { speedDial_->ToggleSecondDialer(); };
    main_.onCardBox = [this](bool checked) { cards_->CardCheckBoxClicked(checked); };
    // Refreshes once the callbacks are in place.
    main_.Refresh();
}

// Clears the callbacks because they capture this object. The destructor is defined here, where the
// types the header only declares are complete, as unique_ptr needs to delete them.
SpeedDialController::~SpeedDialController() {
    main_.onSpeedButton = nullptr;
    main_.onSpeedEdit = nullptr;
    main_.onMoreDialers = nullptr;
    main_.onCardBox = nullptr;
}

void SpeedDialController::LoadCardsAtStart() {
    cards_->LoadCardsAtStart();
}
