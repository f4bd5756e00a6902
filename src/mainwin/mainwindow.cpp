/*
 * Builds the main window and shows the shared state of the context in it. User input goes to the
 * keypad, the menu or an on... callback, those change the context, and the context's refresh hook
 * leads back to Refresh, which copies the state into the widgets. Two timers drive the reply poll
 * and the clock. The context is held by reference and must outlive the window. All widgets except
 * the calendar page have to exist before the hooks are set, because Refresh uses them without null
 * tests.
 */
#include "mainwin/mainwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "base/appcontext.h"
#include "mainwin/clocktick.h"
#include "mainwin/controls/monthcalendar.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/controls/spinbutton.h"
#include "mainwin/numberbox.h"
#include "mainwin/speeddialpanel.h"
#include "platform/accessiblevalue.h"
#include "platform/windowplacement.h"

namespace {

QPushButton* Key(const QString& caption, const QString& accessibleName, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(accessibleName);
    b->setMinimumSize(48, 34);
    // Keys share the width of their row but keep one height.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// The object name is what the control is; the accessible name, what it shows.
Panel3D* StatusPanel(const QString& role, QWidget* parent) {
    auto* p = new Panel3D(QString(), parent);
    p->setObjectName(role);
    p->SetValueRole(role);
    p->setAlignment(Qt::AlignCenter);
    p->setMinimumHeight(24);
    return p;
}

QLabel* ValueLabel(const QString& role, const QString& description, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(role);
    l->setAccessibleDescription(description);
    return l;
}

// The part of a time before its seconds ("10:15:32 AM" gives "10:15 AM").
QString ToTheMinute(QString time) {
    // The last colon is taken to stand before the seconds, and it goes together with two digits. A
    // text without a colon comes back unchanged, but "10:15" would lose its minutes, so the time
    // passed in must have seconds.
    const qsizetype seconds = time.lastIndexOf(QLatin1Char(':'));
    if (seconds > 0) time.remove(seconds, 3);
    return time;
}

void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

}  // namespace

MainWindow::MainWindow(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), keypad_(ctx) {
    setWindowTitle(QStringLiteral("Vokari"));
    setAccessibleName(QStringLiteral("Vokari"));
    menu_ = new MainMenu(menuBar(), this);
    // Exit takes the same way as the window's close button, so closeHandler_ can refuse it too.
    menu_->SetHandler(MenuCommand::Exit, [this](int) { close(); });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildKeypadSide());
    left->addWidget(BuildStatusSide());
    left->addStretch();
    row->addLayout(left);

    // The numbers 0 and 12 match the split in Refresh, where entries 0..11 of ctx_.speed belong to
    // the first panel and 12..23 to the second.
    dialer1_ = new SpeedDialPanel(QStringLiteral("Speed Dialer 1"), 0, central);
    dialer2_ = new SpeedDialPanel(QStringLiteral("Speed Dialer 2"), 12, central);
    edit1_ = Key(QStringLiteral("&Edit 1"), QStringLiteral("Edit 1"), dialer1_);
    more_ = Key(QStringLiteral("&More"), QStringLiteral("More"), dialer1_);
    edit2_ = Key(QStringLiteral("Edi&t 2"), QStringLiteral("Edit 2"), dialer2_);
    dialer1_->AddKey(edit1_);
    dialer1_->AddKey(more_);
    dialer2_->AddKey(edit2_);
    row->addWidget(dialer1_, 0, Qt::AlignTop);
    row->addWidget(dialer2_, 0, Qt::AlignTop);
    for (SpeedDialPanel* panel : {dialer1_, dialer2_}) {
        connect(panel, &SpeedDialPanel::Clicked, this, [this](int i) {
            // The callback is tested at each click because it can be set after construction. Until
            // then Refresh keeps the buttons grey.
            if (onSpeedButton) onSpeedButton(i);
        });
    }
    connect(edit1_, &QPushButton::clicked, this, [this] {
        if (onSpeedEdit) onSpeedEdit(1);
    });
    connect(edit2_, &QPushButton::clicked, this, [this] {
        if (onSpeedEdit) onSpeedEdit(2);
    });
    connect(more_, &QPushButton::clicked, this, [this] {
        if (onMoreDialers) onMoreDialers();
    });
    setCentralWidget(central);
    // This needs both sides and both dialers complete, since it puts their controls into one
    // chain.
    ApplyTabOrder();

    replyTimer_ = new QTimer(this);
    replyTimer_->setInterval(500);
    // The poll function is read at every tick, twice a second, so it can be set or exchanged while
    // the timer runs.
    connect(replyTimer_, &QTimer::timeout, this, [this] {
        if (replyPoll_) replyPoll_();
    });
    replyTimer_->start();
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, [this] {
        // The alarm check comes first, so anything it changes in the context is in place when
        // ClockTick runs.
        if (onAlarmCheck) onAlarmCheck();
        ClockTick(ctx_);
    });
    clockTimer_->start();

    // From here on any part of the program that calls ctx_.Refresh() reaches this window. Setting
    // the hooks earlier would let Refresh run on widgets that are not made yet.
    ctx_.onRefresh = [this] { Refresh(); };
    ctx_.onFocusNumber = [this] { FocusNumber(); };
    ctx_.onFocusStartStop = [this] { startStopKey_->setFocus(); };
    ctx_.main.remarksText.clear();
    ctx_.main.RemarksVisible = false;
    // One tick is run by hand, because the timer fires for the first time only after a full
    // second.
    ClockTick(ctx_);
    Refresh();
}

MainWindow::~MainWindow() {
    // The hooks capture this window. Left in place, the next refresh or focus request from the
    // context would call into a destroyed object.
    ctx_.onRefresh = nullptr;
    ctx_.onFocusNumber = nullptr;
    ctx_.onFocusStartStop = nullptr;
}

QWidget* MainWindow::BuildKeypadSide() {
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);

    nameBox_ = new QLineEdit(side);
    nameBox_->setAccessibleName(QStringLiteral("Name"));
    nameBox_->setPlaceholderText(QStringLiteral("Name"));
    // The filter is there for the double-click, which eventFilter passes to onNameBox.
    nameBox_->installEventFilter(this);
    // textEdited reports only what the user types, not setText, so Refresh can fill the box
    // without its own change coming back here.
    connect(nameBox_, &QLineEdit::textEdited, this, [this](const QString& t) {
        ctx_.main.nameText = t;
        // Emptying the name drops both flags, just as Keypad::DigitKey does when it finds no name.
        if (t.isEmpty()) ctx_.call.LogThisCall = ctx_.call.SpecialOn = false;
    });
    v->addWidget(nameBox_);

    auto* listRow = new QHBoxLayout;
    phoneList_ = new QComboBox(side);
    phoneList_->setAccessibleName(QStringLiteral("Phone list"));
    // activated comes only from a choice by the user. A signal that also followed setCurrentIndex
    // would let Refresh trigger PhoneChosen, which overwrites the number in the box.
    connect(phoneList_, &QComboBox::activated, this, [this](int i) { keypad_.PhoneChosen(i); });
    bookLabel_ = ValueLabel(QStringLiteral("Book"), QStringLiteral("Open book"), side);
    bookLabel_->setMinimumWidth(60);
    listRow->addWidget(phoneList_, 1);
    listRow->addWidget(bookLabel_);
    v->addLayout(listRow);

    numberBox_ = new NumberBox(side);
    numberBox_->setAccessibleName(QStringLiteral("Number"));
    QFont big = numberBox_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    numberBox_->setFont(big);
    // The keypad sees each key before the box does. A key it lets through changes the box and
    // comes back as an edit through textEdited below.
    numberBox_->onKey = [this](QChar key) { return keypad_.NumberBoxKey(key); };
    connect(numberBox_, &QLineEdit::textEdited, this,
            [this](const QString& t) { keypad_.NumberBoxEdited(t); });
    v->addWidget(numberBox_);

    // The keypad, or the month calendar in its place ("No Keypad").
    keypadOrCalendar_ = new QStackedWidget(side);
    auto* pad = new QWidget(keypadOrCalendar_);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // The position in this array is the key number handed to DigitKey, so "*" and "#" must stay at
    // 10 and 11, the values of kStar and kHash.
    const char* captions[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"};
    for (int k = 0; k < 12; ++k) {
        const QString caption = QString::fromLatin1(captions[k]);
        digitKeys_[k] = Key(caption, caption, pad);
        QFont f = digitKeys_[k]->font();
        f.setPointSizeF(f.pointSizeF() * 1.3);
        f.setBold(true);
        digitKeys_[k]->setFont(f);
        connect(digitKeys_[k], &QPushButton::clicked, this, [this, k] { keypad_.DigitKey(k); });
    }
    // Digit 6 lands in row (6 - 1) / 3 = 1 and column (6 - 1) % 3 = 2. The last row is filled by
    // hand because 0 does not fit this rule.
    for (int d = 1; d <= 9; ++d) grid->addWidget(digitKeys_[d], (d - 1) / 3, (d - 1) % 3);
    grid->addWidget(digitKeys_[Keypad::kStar], 3, 0);
    grid->addWidget(digitKeys_[0], 3, 1);
    grid->addWidget(digitKeys_[Keypad::kHash], 3, 2);
    keypadOrCalendar_->addWidget(pad);
    keypadPage_ = pad;
    // The calendar page is built when it is first shown: a month calendar is
    // costly to make, and the keypad is what shows unless the user asks.
    v->addWidget(keypadOrCalendar_);

    auto* keys = new QHBoxLayout;
    clrKey_ = Key(QStringLiteral("&CLR"), QStringLiteral("CLR"), side);
    dialKey_ = Key(QStringLiteral("&Dial"), QStringLiteral("Dial"), side);
    startStopKey_ = Key(QStringLiteral("&Start"), QStringLiteral("Start"), side);
    startStopKey_->setObjectName(QStringLiteral("Start/Stop"));
    startStopKey_->setAccessibleDescription(QStringLiteral("Call timer"));
    connect(clrKey_, &QPushButton::clicked, this, [this] { keypad_.ClearKey(); });
    connect(dialKey_, &QPushButton::clicked, this, [this] { keypad_.DialPressed(); });
    connect(startStopKey_, &QPushButton::clicked, this, [this] { keypad_.StartStopPressed(); });
    keys->addWidget(clrKey_);
    keys->addWidget(dialKey_);
    keys->addWidget(startStopKey_);
    v->addLayout(keys);

    // The panel is filled here once; whether it shows is decided in Refresh by toneKeypadVisible.
    toneKeypadPanel_ = new Panel3D(QString(), side, Panel3D::Bevel::kRaised);
    toneKeypadPanel_->setAccessibleName(QStringLiteral("Select more digits or press done"));
    auto* tone = new QHBoxLayout(toneKeypadPanel_);
    auto* toneText =
        new QLabel(QStringLiteral(" Select more digits or press done"), toneKeypadPanel_);
    doneKey_ = Key(QStringLiteral("D&one"), QStringLiteral("Done"), toneKeypadPanel_);
    connect(doneKey_, &QPushButton::clicked, this, [this] { keypad_.DonePressed(); });
    tone->addWidget(toneText, 1);
    tone->addWidget(doneKey_);
    v->addWidget(toneKeypadPanel_);
    return side;
}

// Runs once, at the first wish to see the calendar. Afterwards calendar_ is no longer null, which
// is how ShowKeypadOrCalendar knows that the page exists.
void MainWindow::BuildCalendarPage() {
    calendarPage_ = new QWidget(keypadOrCalendar_);
    auto* cv = new QVBoxLayout(calendarPage_);
    cv->setContentsMargins(0, 0, 0, 0);
    calendar_ = new MonthCalendar(calendarPage_);
    calendar_->setAccessibleName(QStringLiteral("Calendar"));
    auto* reset = new QPushButton(QStringLiteral("reset"), calendarPage_);
    reset->setAccessibleName(QStringLiteral("reset"));
    // The date is asked for at the click, so the button still finds today after the program has
    // run past midnight.
    connect(reset, &QPushButton::clicked, this,
            [this] { calendar_->ResetToToday(ctx_.clock.Now().date()); });
    cv->addWidget(calendar_);
    cv->addWidget(reset, 0, Qt::AlignRight);
    keypadOrCalendar_->addWidget(calendarPage_);
    calendar_->SetFirstDayOfWeek(ctx_.main.firstDayOfWeek);
    calendar_->ResetToToday(ctx_.clock.Now().date());
    calendarReset_ = reset;
    // New widgets join the end of the focus chain, so the chain is laid again to put the calendar
    // where the keypad keys are.
    ApplyTabOrder();
    // Told last, so that the listener finds the calendar complete, with its week start and date
    // set.
    if (onCalendarBuilt) onCalendarBuilt();
}

void MainWindow::ShowKeypadOrCalendar(bool calendar) {
    if (calendar && calendar_ == nullptr) BuildCalendarPage();
    QWidget* shown = calendar ? calendarPage_ : keypadPage_;
    // Refresh calls this every time, and mostly nothing has changed. Without this return the
    // window would be measured and resized again at each refresh.
    if (keypadOrCalendar_->currentWidget() == shown) return;
    // The hidden page takes no room, so the window fits the page it shows.
    for (QWidget* page : {keypadPage_, calendarPage_}) {
        if (page == nullptr) continue;
        const auto policy = page == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        page->setSizePolicy(policy, policy);
    }
    keypadOrCalendar_->setCurrentWidget(shown);
    if (isVisible()) FitSize();
}

QWidget* MainWindow::BuildStatusSide() {
    auto* side = new QWidget(this);
    auto* g = new QGridLayout(side);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(4);
    callStatus_ = StatusPanel(QStringLiteral("Call status"), side);
    modemStatus_ = StatusPanel(QStringLiteral("Modem status"), side);
    connect(modemStatus_, &Panel3D::DoubleClicked, this, [this] {
        if (onModemStatus) onModemStatus();
    });
    g->addWidget(callStatus_, 0, 0, 1, 2);
    g->addWidget(modemStatus_, 1, 0, 1, 2);

    auto* elapsedCaption = new QLabel(QStringLiteral("Elapsed Time"), side);
    // This panel gets no role, because NameElapsedTime gives it its spoken name. With a role the
    // name would follow the caption and change every second. The time panel below is made the same
    // way.
    elapsed_ = StatusPanel(QString(), side);
    elapsed_->setObjectName(QStringLiteral("Elapsed Time"));
    elapsed_->setAccessibleName(QStringLiteral("Elapsed Time"));
    elapsed_->setAccessibleDescription(QStringLiteral("Elapsed Time"));
    elapsedCaption->setBuddy(elapsed_);
    QFont mono = elapsed_->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    elapsed_->setFont(mono);
    g->addWidget(elapsedCaption, 2, 0);
    g->addWidget(elapsed_, 2, 1);

    datePanel_ = StatusPanel(QStringLiteral("Date"), side);
    timePanel_ = StatusPanel(QString(), side);
    timePanel_->setObjectName(QStringLiteral("Time"));
    timePanel_->setAccessibleName(QStringLiteral("Time"));
    timePanel_->setAccessibleDescription(QStringLiteral("Time"));
    datePanel_->setToolTip(QStringLiteral("Click for the appointment calendar"));
    timePanel_->setToolTip(QStringLiteral("Click to set the computer's clock"));
    connect(datePanel_, &Panel3D::Clicked, this, [this] {
        if (onDatePanel) onDatePanel();
    });
    connect(timePanel_, &Panel3D::Clicked, this, [this] {
        if (onTimePanel) onTimePanel();
    });
    g->addWidget(datePanel_, 3, 0);
    g->addWidget(timePanel_, 3, 1);

    passwordLabel_ =
        ValueLabel(QStringLiteral("Password"), QStringLiteral("Password protection"), side);
    passwordLabel_->setToolTip(QStringLiteral("Double-click to set or clear the password"));
    // QLabel has no double-click signal, so the event is caught in eventFilter. The alarm
    // indicator needs the same.
    passwordLabel_->installEventFilter(this);
    timerOffLabel_ = new QLabel(QStringLiteral("Call Timer Off"), side);
    timerOffLabel_->setAccessibleName(QStringLiteral("Call Timer Off"));
    g->addWidget(passwordLabel_, 4, 0);
    g->addWidget(timerOffLabel_, 4, 1);

    cardBox_ = new QCheckBox(QStringLiteral("Calling Card"), side);
    cardBox_->setObjectName(QStringLiteral("Calling Card"));
    cardBox_->setAccessibleName(QStringLiteral("Calling Card"));
    cardBox_->setAccessibleDescription(QStringLiteral("Calling card"));
    // clicked is used and not toggled, because Refresh calls setChecked: toggled would then report
    // the program's own change as a choice by the user.
    connect(cardBox_, &QCheckBox::clicked, this, [this](bool on) {
        if (onCardBox) onCardBox(on);
    });
    cardActive_ = new QLabel(QStringLiteral("Active"), side);
    cardActive_->setAccessibleName(QStringLiteral("Active"));
    cardActive_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(cardBox_);
    cardRow->addWidget(cardActive_);
    cardRow->addStretch();
    g->addLayout(cardRow, 5, 0);

    auto* prevNextRow = new QHBoxLayout;
    prevNextLabel_ = new QLabel(QStringLiteral("Prev/Next"), side);
    prevNextLabel_->setAccessibleName(QStringLiteral("Prev/Next"));
    prevNext_ = new SpinButton(side, Qt::Horizontal);
    prevNext_->setAccessibleName(QStringLiteral("Prev/Next"));
    prevNextLabel_->setBuddy(prevNext_);
    // The left arrow steps back by -1 and the right one forward by 1. The button has no position
    // of its own, so the callback has to deal with the ends.
    connect(prevNext_, &SpinButton::SpinDown, this, [this] {
        if (onPrevNext) onPrevNext(-1);
    });
    connect(prevNext_, &SpinButton::SpinUp, this, [this] {
        if (onPrevNext) onPrevNext(1);
    });
    prevNextRow->addStretch();
    prevNextRow->addWidget(prevNextLabel_);
    prevNextRow->addWidget(prevNext_);
    g->addLayout(prevNextRow, 5, 1);

    auto* alarmRow = new QHBoxLayout;
    alarmIndicator_ = ValueLabel(QStringLiteral("Alarm"), QStringLiteral("Alarm"), side);
    alarmIndicator_->setText(QStringLiteral("\u23F0 Alarm"));
    // The name is given apart from the text, so the clock symbol is not part of what a screen
    // reader says.
    alarmIndicator_->setAccessibleName(QStringLiteral("Alarm"));
    alarmIndicator_->setToolTip(QStringLiteral("Double-click to clear the alarm"));
    alarmIndicator_->installEventFilter(this);
    alarmTime_ = ValueLabel(QStringLiteral("Alarm time"), QStringLiteral("Alarm time"), side);
    alarmTime_->setAccessibleName(QStringLiteral("Alarm time"));
    alarmRow->addWidget(alarmIndicator_);
    alarmRow->addWidget(alarmTime_);
    alarmRow->addStretch();
    g->addLayout(alarmRow, 6, 0, 1, 2);

    remarksLine_ = ValueLabel(QStringLiteral("Remarks"), QStringLiteral("Remarks"), side);
    remarksLine_->setAccessibleName(QStringLiteral("Remarks"));
    remarksLine_->setFrameShape(QFrame::StyledPanel);
    g->addWidget(remarksLine_, 7, 0, 1, 2);
    // These come and go with the entry, the options and the alarm; their room
    // stays, so the window keeps its size and the keypad never squeezes.
    for (QWidget* w :
         std::initializer_list<QWidget*>{timerOffLabel_, cardBox_, cardActive_, prevNextLabel_,
                                         prevNext_, alarmIndicator_, alarmTime_, remarksLine_}) {
        // sizePolicy() returns a copy, so the changed policy has to be set again to count.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    return side;
}

// Brings the widgets in line with the context and can be called at any time. A call made while one
// is running, for instance from onCalendarBuilt, is dropped and not queued. The state is read
// through a reference, so the lines still to come see such a change, and the lines already done
// show it at the next refresh.
void MainWindow::Refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    const MainWindowState& s = ctx_.main;
    // setText moves the cursor to the end. Comparing first leaves it in place while the user edits
    // the middle of the text.
    if (nameBox_->text() != s.nameText) nameBox_->setText(s.nameText);
    if (numberBox_->text() != s.numberText) numberBox_->setText(s.numberText);
    QStringList items;
    for (int i = 0; i < phoneList_->count(); ++i) items << phoneList_->itemText(i);
    // The list is rebuilt only for different labels, because clear() also loses the current
    // choice.
    if (items != s.phoneLabels) {
        phoneList_->clear();
        phoneList_->addItems(s.phoneLabels);
    }
    // An index past the end of the list is skipped; a negative one leaves the list without a
    // choice.
    if (s.phoneIndex != phoneList_->currentIndex() && s.phoneIndex < phoneList_->count())
        phoneList_->setCurrentIndex(s.phoneIndex);
    phoneList_->setEnabled(s.phoneListEnabled);
    SetTextIfChanged(bookLabel_, s.bookLabel);
    // With an empty role the name is the bare value, here the book label itself.
    SetValueName(bookLabel_, QString(), s.bookLabel);
    // "Book2 saved", " Restored to Book3": the last book utility's outcome.
    if (statusBar()->currentMessage() != s.bookReport) statusBar()->showMessage(s.bookReport);
    clrKey_->setEnabled(s.clrEnabled);
    // Dial and Start/Stop need the dialer behind them.
    dialKey_->setEnabled(s.dialEnabled && keypad_.HasActions());
    startStopKey_->setEnabled(keypad_.HasActions());
    if (startStopKey_->text() != s.startStopCaption) startStopKey_->setText(s.startStopCaption);
    SetValueName(startStopKey_, QString(), s.startStopCaption);
    startStopKey_->setStyleSheet(s.timerColours ? QStringLiteral("color: red;") : QString());
    ShowKeypadOrCalendar(s.calendarVisible);
    if (calendar_ != nullptr) calendar_->SetFirstDayOfWeek(s.firstDayOfWeek);
    toneKeypadPanel_->setVisible(s.toneKeypadVisible);
    clrKey_->setVisible(s.dialKeysVisible);
    dialKey_->setVisible(s.dialKeysVisible);
    datePanel_->setVisible(s.datePanelVisible);

    callStatus_->SetCaption(s.callStatus);
    modemStatus_->SetCaption(s.modemStatus);
    modemStatus_->setStyleSheet(s.dialColours ? QStringLiteral("color: white; background: #1f5fbf;")
                                              : QString());
    callStatus_->setStyleSheet(s.timerColours ? QStringLiteral("color: white; background: #b02020;")
                                              : QString());
    elapsed_->setStyleSheet(s.timerColours ? QStringLiteral("color: #b02020;") : QString());
    // The caption has to be set before NameElapsedTime, which reads the shown time back from the
    // panel.
    elapsed_->SetCaption(s.elapsedText);
    NameElapsedTime();
    datePanel_->SetCaption(s.dateText);
    timePanel_->SetCaption(s.timeText);
    // The clock is heard to the minute; by the second it would never stop talking.
    SetValueName(timePanel_, QStringLiteral("Time"), ToTheMinute(s.timeText));
    SetTextIfChanged(passwordLabel_, s.passwordLabel);
    SetValueName(passwordLabel_, QString(), s.passwordLabel);
    timerOffLabel_->setVisible(s.callTimerOffVisible);
    cardBox_->setVisible(s.cardBoxVisible);
    // Without a listener the box is grey, since a click on it would have no effect.
    cardBox_->setEnabled(static_cast<bool>(onCardBox));
    cardBox_->setChecked(s.cardBoxChecked);
    if (cardBox_->text() != s.cardBoxCaption) cardBox_->setText(s.cardBoxCaption);
    SetValueName(cardBox_, QString(), s.cardBoxCaption);
    cardActive_->setVisible(s.cardActiveVisible);
    prevNextLabel_->setVisible(s.prevNextVisible);
    prevNext_->setVisible(s.prevNextVisible);
    alarmIndicator_->setVisible(s.alarmVisible);
    alarmTime_->setVisible(s.alarmVisible);
    SetTextIfChanged(alarmTime_, s.alarmTimeText);
    SetValueName(alarmTime_, QStringLiteral("Alarm time"), s.alarmTimeText);
    SetValueName(alarmIndicator_, QStringLiteral("Alarm"), s.alarmTimeText);
    remarksLine_->setVisible(s.RemarksVisible);
    SetTextIfChanged(remarksLine_, s.remarksText);
    SetValueName(remarksLine_, QStringLiteral("Remarks"), s.remarksText);

    for (int i = 0; i < 24; ++i) {
        // Entry 13, for example, goes to the second panel as its button 13 % 12 = 1.
        SpeedDialPanel* panel = i < 12 ? dialer1_ : dialer2_;
        panel->SetCaption(i % 12, ctx_.speed[static_cast<size_t>(i)].name.trimmed());
        panel->Button(i % 12)->setEnabled(static_cast<bool>(onSpeedButton));
    }
    edit1_->setEnabled(static_cast<bool>(onSpeedEdit));
    edit2_->setEnabled(static_cast<bool>(onSpeedEdit));
    more_->setEnabled(static_cast<bool>(onMoreDialers));
    // isVisibleTo tells whether the panel would show together with the window. isVisible would be
    // false for as long as the window itself is hidden and would report a difference that is not
    // there.
    if (dialer2_->isVisibleTo(this) != s.wide) {
        dialer2_->setVisible(s.wide);
        if (isVisible()) ApplyWidth();
    }
    menu_->Refresh(ctx_.commands, s);
    // The option may have changed in the options window.
    if (isVisible() &&
        ctx_.settings.StayOnTop != static_cast<bool>(windowFlags() & Qt::WindowStaysOnTopHint) &&
        !isMinimized()) {
        // Changing the flag hides and shows the window again, so it waits until this refresh is
        // over. Several refreshes may queue the call more than once; the later ones find the flag
        // already right and return.
        QTimer::singleShot(0, this, [this] { ApplyStayOnTop(); });
    }
    // The guard is released only here. A return added anywhere above would leave it set, and the
    // window would never refresh again.
    refreshing_ = false;
}

// Lays the whole Tab chain from the start and can be repeated, as BuildCalendarPage does. A new
// control that takes the keyboard belongs in this list at the place where it is seen.
void MainWindow::ApplyTabOrder() {
    std::vector<QWidget*> order{nameBox_, phoneList_, numberBox_};
    // The keypad reads as it is laid out: 1 2 3, 4 5 6, 7 8 9, * 0 #.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, Keypad::kStar, 0, Keypad::kHash})
        order.push_back(digitKeys_[static_cast<size_t>(k)]);
    // The calendar takes the keypad's place, so it comes at the same point.
    if (calendar_ != nullptr) order.insert(order.end(), {calendar_, calendarReset_});
    order.insert(order.end(), {clrKey_, dialKey_, startStopKey_, doneKey_, cardBox_, prevNext_});
    for (SpeedDialPanel* panel : {dialer1_, dialer2_}) {
        for (int i = 0; i < 12; ++i) order.push_back(panel->Button(i));
        if (panel == dialer1_) order.insert(order.end(), {edit1_, more_});
    }
    order.push_back(edit2_);
    // Each call puts one widget behind another, so the pairs must run from front to back for the
    // chain to hold together.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::NameElapsedTime() {
    const QString shown = elapsed_->Caption();
    // A running timer changes every second, faster than a screen reader can
    // speak: its name moves on with the minute and catches up when it stops.
    const auto minutes = [](const QString& t) { return t.section(QLatin1Char(':'), 0, -2); };
    // The part before the last colon is compared. Going from 00:01:30 to 00:01:31 keeps the old
    // name, while 00:01:59 to 00:02:00 sets a new one. A null elapsedNamed_ means that no time has
    // been named yet, so the first one always passes.
    if (ctx_.call.TimerDisplay && !elapsedNamed_.isNull() &&
        minutes(shown) == minutes(elapsedNamed_)) {
        return;
    }
    elapsedNamed_ = shown;
    SetValueName(elapsed_, QStringLiteral("Elapsed Time"), shown);
}

void MainWindow::ApplyWidth() {
    // The panel's visibility must be settled before FitSize, whose size hint counts only what is
    // shown. Centring comes last because it depends on the new size.
    dialer2_->setVisible(ctx_.main.wide);
    FitSize();
    CentreWindow(this);
}

void MainWindow::FitSize() {
    // A change of visibility is worked into the layout only later. Activating it now makes
    // sizeHint() give the new size and not the old one. The size is then fixed, so the user cannot
    // drag the window larger.
    centralWidget()->layout()->activate();
    setFixedSize(sizeHint());
}

void MainWindow::FocusNumber() {
    numberBox_->setFocus();
    // The cursor goes behind the last digit with nothing selected, so the next key adds to the
    // number and does not replace it.
    numberBox_->end(false);
}

// Makes the window flag match the option, with the flag taken off while the window is minimized.
// It may be called at any time, as it does nothing when both already agree.
void MainWindow::ApplyStayOnTop() {
    if (!ctx_.settings.StayOnTop && !(windowFlags() & Qt::WindowStaysOnTopHint)) return;
    const bool onTop = ctx_.settings.StayOnTop && !isMinimized();
    // This return also ends a circle: show() below leads to showEvent, which queues this method
    // again, and that second run stops here.
    if (static_cast<bool>(windowFlags() & Qt::WindowStaysOnTopHint) == onTop) return;
    // The state is saved because a change of flags re-creates the window, and show() is needed
    // because the change hides it.
    const Qt::WindowStates state = windowState();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setWindowState(state);
    show();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, [this] { ApplyStayOnTop(); });
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Changing the flags re-creates the window: not from inside its own event.
    QTimer::singleShot(0, this, [this] { ApplyStayOnTop(); });
    // Both tests are needed to catch only the way back from minimized; going from normal to
    // maximized also arrives here. The handler runs after this event is finished.
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && restoreHandler_) {
        QTimer::singleShot(0, this, [this] { restoreHandler_(); });
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == passwordLabel_ && onPasswordLabel) onPasswordLabel();
        if (watched == alarmIndicator_ && onAlarmIndicator) onAlarmIndicator();
        if (watched == nameBox_ && onNameBox) onNameBox();
    }
    // The event is not swallowed, so the widget still handles the double-click itself, as the name
    // box does when it selects a word.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A handler that returns false keeps the window open. Without a handler the window closes at
    // once.
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    event->accept();
}
