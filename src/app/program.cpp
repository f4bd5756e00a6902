/*
 * Builds the controllers and windows of the running program, connects them through callbacks, and
 * answers the start-up by forwarding its calls to them. The parts share ctx_, so what one changes
 * there another can read later. A telephone link goes from SetLink either to a copy already
 * running or, after StartedUp, through OpenLink to the number box; links from later copies come in
 * by the channel and join the same path.
 */
#include "app/program.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/linknumber.h"
#include "app/splashwindow.h"
#include "appointments/calendarcontroller.h"
#include "appointments/calendarwindow.h"
#include "appointments/clockscontroller.h"
#include "base/appcontext.h"
#include "base/colourscheme.h"
#include "base/messagecontrol.h"
#include "base/messagewindow.h"
#include "books/bookcontroller.h"
#include "books/bookutilscontroller.h"
#include "books/jobcodecontroller.h"
#include "books/listingscontroller.h"
#include "dialer/calllog.h"
#include "dialer/callreset.h"
#include "dialer/comportsetupwindow.h"
#include "dialer/dialercontroller.h"
#include "dialer/logcontroller.h"
#include "dialer/manuallogwindow.h"
#include "dialer/modemlink.h"
#include "dialer/sipline.h"
#include "dialer/sippassword.h"
#include "dialer/sippasswordwindow.h"
#include "dialer/speeddialcontroller.h"
#include "extras/aboutwindow.h"
#include "extras/colourroles.h"
#include "extras/extrascontroller.h"
#include "extras/helpcontroller.h"
#include "extras/systemreport.h"
#include "mainwin/mainwindow.h"
#include "mainwin/password.h"
#include "mainwin/passwordwindow.h"
#include "platform/instancechannel.h"
#include "platform/modules.h"
#include "platform/processlauncher.h"
#include "platform/qtclipboard.h"
#include "platform/windowplacement.h"

// Members are built in the order program.h declares them, and later ones take references to
// earlier ones: link_ needs port_, sipPassword_ needs secrets_ and its window, logs_ and listings_
// need printer_. Moving a declaration can hand out an object that does not exist yet.
Program::Program(AppContext& ctx, MainWindow& mainWindow)
    : ctx_(ctx),
      main_(mainWindow),
      messageWindow_(std::make_unique<MessageWindow>(ctx.prompter, &mainWindow)),
      messages_(std::make_unique<MessageControl>(ctx.ini, ctx.prompter, *messageWindow_)),
      passwordWindow_(std::make_unique<PasswordWindow>(&mainWindow)),
      password_(std::make_unique<Password>(ctx, *passwordWindow_, *messages_)),
      port_(std::make_unique<ModuleComPort>(ProgramModuleDir())),
      link_(std::make_unique<ModemLink>(ctx, *port_)),
      launcher_(std::make_unique<ProcessLauncher>(ctx.ini)),
      help_(std::make_unique<HelpController>(ctx, mainWindow, *messages_, *launcher_)),
      dialer_(std::make_unique<DialerController>(ctx, mainWindow, *link_)),
      secrets_(std::make_unique<ModuleSecretStore>(ProgramModuleDir())),
      sipPasswordWindow_(std::make_unique<SipPasswordWindow>(&mainWindow)),
      sipPassword_(std::make_unique<SipPassword>(*secrets_, ctx.prompter, *sipPasswordWindow_)),
      sipLine_(std::make_unique<SipLine>(ctx)),
      clocks_(std::make_unique<ClocksController>(ctx, mainWindow, *launcher_)),
      clipboard_(std::make_unique<QtClipboard>()),
      calendar_(std::make_unique<CalendarController>(ctx, mainWindow, *messages_, *clipboard_,
                                                     *launcher_)),
      manualLogView_(std::make_unique<WindowManualLogView>(&mainWindow)),
      callLog_(std::make_unique<CallLog>(ctx, *manualLogView_)),
      books_(std::make_unique<BookController>(ctx, mainWindow, *messages_)),
      jobCodes_(std::make_unique<JobCodeController>(ctx, mainWindow, *books_)),
      bookUtils_(std::make_unique<BookUtilsController>(ctx, mainWindow, *books_)),
      printer_(std::make_unique<ModulePrinter>(ctx.ini, ProgramModuleDir())),
      logs_(std::make_unique<LogController>(ctx, mainWindow, *launcher_, *messages_, *printer_)),
      listings_(
          std::make_unique<ListingsController>(ctx, mainWindow, *books_, *messages_, *printer_)),
      speed_(std::make_unique<SpeedDialController>(ctx, mainWindow, *dialer_,
                                                   [this] { return password_->AskPassword(); })),
      extras_(std::make_unique<ExtrasController>(ctx, mainWindow, *messages_, *launcher_,
                                                 ctx.colours)) {
    WireMainWindow();
}

// Called once the members are built, because the handlers reach so many of them. The handlers
// capture this, so they hold only as long as this Program lives.
void Program::WireMainWindow() {
    passwordWindow_->SetHelpHook([this](const QString& topic) {
        if (ctx_.showHelp) ctx_.showHelp(topic);
    });
    MainMenu& menu = main_.menu();
    menu.SetHandler(MenuCommand::PasswordSet, [this](int) {
        password_->SetPassword();
        main_.FocusNumber();
    });
    menu.SetHandler(MenuCommand::PasswordClear, [this](int) {
        password_->ClearPassword();
        main_.FocusNumber();
    });
    main_.onPasswordLabel = [this] {
        // The label text is the state tested here: the password is cleared when it contains
        // "active" and set otherwise. New wording of the label needs a matching change.
        if (ctx_.main.passwordLabel.contains(QLatin1String("active"))) {
            password_->ClearPassword();
        } else {
            password_->SetPassword();
        }
        main_.FocusNumber();
    };
    menu.SetHandler(MenuCommand::About, [this](int) {
        AboutWindow about(ctx_, ReadSystemReport(), &main_);
        about.exec();
    });
    // Set before UseLine, so the dialer gets a line that can already ask for an account's
    // password.
    sipLine_->passwordFor = [this](const QString& account) { return sipPassword_->For(account); };
    dialer_->UseLine(*sipLine_);
    // Shared by the menu command and the modem status. exec holds until the window closes, so the
    // password keeper must be in place before it. The modem is prepared again only after an
    // accepted setup, and not when NoModem is set.
    auto comPortSetup = [this] {
        ComPortSetupWindow setup(ctx_, &main_);
        setup.SetPasswordKeeper([this](const QString& account, const QString& password) {
            return sipPassword_->Keep(account, password);
        });
        if (setup.exec() == QDialog::Accepted && !ctx_.settings.NoModem) link_->PrepareCommParams();
    };
    menu.SetHandler(MenuCommand::ComPortSetup, [comPortSetup](int) { comPortSetup(); });
    main_.onModemStatus = comPortSetup;
    main_.onAlarmCheck = [this] { clocks_->CheckAlarm(); };
    main_.onCalendarBuilt = [this] { extras_->ApplyColours(); };
    calendar_->SetColourHook([this](QWidget* window) { ::ApplyColours(window, ctx_.colours); });
    dialer_->SetStartStopKey([this] { callLog_->StartStopKey(); });
    // The outcome is read from the shared state: an empty name text counts as no entry chosen.
    callLog_->selectForDialing = [this](int book) {
        books_->browser().SelectForDialing(book);
        return !ctx_.main.nameText.isEmpty();
    };
    callLog_->refreshSelection = [this] { books_->names().RefreshSelection(); };
    callLog_->chooseJobCode = [this] { return jobCodes_->ChooseForCall(); };
    // clocks_ is built before extras_, and each opens a window of the other, so both directions go
    // through callbacks.
    clocks_->SetOptionsRoute([this](int row) { return extras_->OpenOptions(row); });
    extras_->SetWorldClockSetup([this](int row) { return clocks_->OpenWorldClockSetup(row); });
    extras_->SetEnvelopeSetup([this] { listings_->OpenEnvelopeSetup(); });
    books_->SetEntryNotes([this] { return extras_->NotesInUse(); },
                          [this](const QString& file) { extras_->OpenEntryNotes(file); });
    dialer_->SetSystemTimeWindow([this] { clocks_->OpenSetSystemTime(); });
    // A call while the window is still an icon is passed over, so the password is not asked for
    // then.
    main_.SetRestoreHandler([this] {
        if (!main_.isMinimized()) password_->LockOnRestore();
    });
    main_.Refresh();
}

// Defined here because program.h only forward-declares the classes its unique_ptr members delete,
// and deleting needs the complete types.
Program::~Program() = default;

void Program::ShowSplash(const QString& version) {
    splash_ = std::make_unique<SplashWindow>(version);
    splash_->adjustSize();
    CentreWindow(splash_.get());
    splash_->show();
    splash_->repaint();
    // One pass so the window system maps and paints the splash before the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    splash_->repaint();
}

void Program::CloseSplash() {
    splash_.reset();
}

void Program::ShowMainWindow() {
    extras_->ApplyColours();
    main_.Refresh();
    main_.adjustSize();
    // A minimized start asks for no password here; that is left to the restore handler, when the
    // window comes back from the icon.
    if (ctx_.main.startMinimized) {
        main_.showMinimized();
    } else {
        main_.show();
        main_.ApplyWidth();
        // The window cannot be used before the password is given.
        password_->LockOnRestore();
    }
}

void Program::FocusNumber() {
    main_.FocusNumber();
}

// The leading :: picks the free function, which the method of the same name hides inside this
// class.
void Program::LoadColours() {
    ::LoadColours(ctx_.ini, ctx_.colours);
}
void Program::LoadCards() {
    speed_->LoadCardsAtStart();
}

// If the calendar does not close, the notes are not asked at all. False tells the caller that one
// of them stayed open.
bool Program::CloseOpenWindows() {
    return calendar_->CloseCalendar() && extras_->CloseNotes();
}

// Two copies with different lives: givenLink_ stays for a hand-over, pendingLink_ is used up by
// StartedUp.
void Program::SetLink(const QString& link) {
    givenLink_ = pendingLink_ = link;
}

void Program::ListenForLaterCopies(const QString& dataDir) {
    channel_ = std::make_unique<InstanceChannel>(dataDir);
    // Set before Listen, so no link can arrive without a handler.
    channel_->onLine = [this](const QString& link) {
        // One place is kept for waiting links: one that arrives during start-up replaces an
        // earlier one, even that from the command line.
        if (!startedUp_) {
            pendingLink_ = link;
            return;
        }
        // Not from inside the socket's own handler: the number may be refused
        // with a message that waits for the user.
        QTimer::singleShot(0, &main_, [this, link] { OpenLink(link); });
    };
    QString why;
    if (!channel_->Listen(&why)) {
        // The program works on; later copies with a link say it is running.
        std::fprintf(stderr, "vokatel: links cannot be handed to this copy: %s\n", qPrintable(why));
    }
}

void Program::StopListening() {
    // Until ListenForLaterCopies has run there is no channel, and stopping does nothing.
    if (channel_) channel_->Close();
}

bool Program::HandOverToRunningCopy(const QString& dataDir) {
    if (givenLink_.isEmpty()) return false;
    // Still longer than any number when cut, so it is refused as too long.
    constexpr qsizetype kLongestHandedLink = 1024;
    QString why;
    // A link of 3000 characters goes out as its first 1024, still over the 256 that ParsePhoneLink
    // accepts.
    if (InstanceChannel(dataDir).Send(givenLink_.left(kLongestHandedLink), &why)) return true;
    std::fprintf(stderr, "vokatel: the link cannot be handed to the running copy: %s\n",
                 qPrintable(why));
    return false;
}

void Program::StartedUp() {
    // From now on the channel opens links itself; pendingLink_ is emptied here for the last time.
    startedUp_ = true;
    if (pendingLink_.isEmpty()) return;
    // The lambda takes its own copy before pendingLink_ is cleared. It runs from the event loop
    // after this method has returned, and is dropped if main_ is gone by then.
    QTimer::singleShot(0, &main_, [this, link = pendingLink_] { OpenLink(link); });
    pendingLink_.clear();
}

void Program::OpenLink(const QString& link) {
    // The timer may fire after closing has begun, and the window must not come up again then.
    if (ctx_.closing) return;
    // Up first, so that a refusal is seen over the window it is about. Coming
    // back from an icon asks for the password where one is set.
    if (main_.isMinimized()) main_.setWindowState(main_.windowState() & ~Qt::WindowMinimized);
    main_.show();
    main_.raise();
    main_.activateWindow();
    // The result is not needed, as a refusal has already been shown to the user.
    TakeLinkNumber(ctx_, link);
}

void Program::ResetCallState() {
    ::ResetCallState(ctx_);
    if (!ctx_.settings.NoModem) link_->PrepareCommParams();
}
