/*
 * Builds the calendar window's widgets and passes what the user does on to the bound
 * AppointmentCalendar, which answers through the CalendarView overrides. Most actions go through
 * Forward, which drops them while no calendar is bound or the bound one is closed. Two flags,
 * selecting_ and settingText_, keep the program's own changes to the month calendar and the text
 * box from coming back as user input. The constructor builds all controls and menus, so Bind can
 * follow later.
 */
#include "appointments/calendarwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "appointments/daynumber.h"
#include "appointments/rangewindow.h"
#include "mainwin/controls/monthcalendar.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/controls/timeofdaydisplay.h"
#include "platform/accessiblevalue.h"
#include "platform/windowplacement.h"

CalendarWindow::CalendarWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vokari Calendar"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);

    month_ = new MonthCalendar(central);
    // Without the selecting_ check, a SelectDay made by the calendar would come straight back to
    // it as DayChanged.
    connect(month_, &MonthCalendar::DateChanged, this, [this](QDate date) {
        if (!selecting_) Forward([date](AppointmentCalendar& c) { c.DayChanged(DayNumber(date)); });
    });
    connect(month_, &MonthCalendar::DisplayedMonthChanged, this, [this](int, int) {
        if (!selecting_) Forward([](AppointmentCalendar& c) { c.MonthShown(); });
    });
    grid->addWidget(month_, 0, 0);

    datePanel_ = new Panel3D(QString(), central);
    MarkValue(datePanel_, QStringLiteral("Date"));
    datePanel_->setAlignment(Qt::AlignCenter);
    datePanel_->setMinimumHeight(24);
    grid->addWidget(datePanel_, 1, 0);

    auto* row = new QHBoxLayout;
    clock_ = new TimeOfDayDisplay(central);
    clock_->setMinimumWidth(100);
    today_ = new QPushButton(QStringLiteral("&Today"), central);
    exit_ = new QPushButton(QStringLiteral("E&xit"), central);
    connect(today_, &QPushButton::clicked, this,
            [this] { Forward([](AppointmentCalendar& c) { c.GoToToday(); }); });
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
    // Esc leaves the window as Exit does, as it leaves every dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    row->addWidget(clock_);
    row->addStretch();
    row->addWidget(today_);
    row->addWidget(exit_);
    grid->addLayout(row, 2, 0);

    dayText_ = new QPlainTextEdit(central);
    dayText_->setAccessibleName(QStringLiteral("Day text"));
    dayText_->setMinimumWidth(320);
    // Tab moves on to the next control, as everywhere else: a text box that
    // kept it would trap a user without a mouse.
    dayText_->setTabChangesFocus(true);
    // textChanged also fires for setPlainText, so the flag keeps a filled-in day from being taken
    // for typing. The text may be captured by reference because Forward runs the action before it
    // returns.
    connect(dayText_, &QPlainTextEdit::textChanged, this, [this] {
        if (settingText_) return;
        const QString text = DayText();
        Forward([&text](AppointmentCalendar& c) { c.Typed(text); });
    });
    // The text box spans rows 0 and 1, beside both the month and the date panel; its buttons share
    // row 2 with the clock.
    grid->addWidget(dayText_, 0, 1, 2, 1);

    auto* buttons = new QHBoxLayout;
    // The order counts: a caption's position is the index handed to Insert and used by
    // SetInsertEnabled, so 0 is the time and 3 the address.
    const std::array<QString, 4> captions = {
        QStringLiteral("Print Time"), QStringLiteral("Print Name"), QStringLiteral("Print Phone"),
        QStringLiteral("Print Address")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(captions[static_cast<size_t>(i)], central);
        // A click leaves the caret where it was in the text box; Tab still
        // reaches the button (the insertion sends the focus back to the text).
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this,
                [this, i] { Forward([i](AppointmentCalendar& c) { c.Insert(i); }); });
        insert_[static_cast<size_t>(i)] = b;
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 2, 1);
    // Spare width goes to the text column and spare height to the month's row.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);
    BuildMenus();
}

CalendarWindow::~CalendarWindow() = default;

// The menu owns the new action. `menu` may also be the menu bar itself, which makes the item a
// command without a drop-down. The action is returned so that BuildMenus can keep the Help item.
QAction* CalendarWindow::AddItem(QWidget* menu, const QString& caption,
                                 std::function<void()> action) {
    auto* a = new QAction(caption, menu);
    connect(a, &QAction::triggered, this, std::move(action));
    menu->addAction(a);
    return a;
}

void CalendarWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    // Turns a member function without arguments into a menu action. f is captured by value because
    // the returned lambda outlives this call.
    auto forward = [this](void (AppointmentCalendar::*f)()) {
        return [this, f] { Forward([f](AppointmentCalendar& c) { (c.*f)(); }); };
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // The digit follows the ampersand, so the captions end in Bk&1 to Bk&3 and the number is the
    // mnemonic.
    for (int n = 1; n <= 3; ++n) {
        AddItem(file, QStringLiteral("Open Appointment Bk&") + QString::number(n),
                [this, n] { Forward([n](AppointmentCalendar& c) { c.OpenBook(n); }); });
    }
    file->addSeparator();
    AddItem(file, QStringLiteral("Delete single Day &Entries"),
            forward(&AppointmentCalendar::DeleteSingleDay));
    AddItem(file, QStringLiteral("Delete &Range of Dates"),
            forward(&AppointmentCalendar::DeleteRangeOfDates));
    AddItem(file, QStringLiteral("&Delete all Entries"),
            forward(&AppointmentCalendar::DeleteAllEntries));
    file->addSeparator();
    AddItem(file, QStringLiteral("&Output Book Entries"),
            forward(&AppointmentCalendar::OutputBookEntries));
    AddItem(file, QStringLiteral("&Import iCalendar File"),
            forward(&AppointmentCalendar::ImportICalendar));
    file->addSeparator();
    AddItem(file, QStringLiteral("E&xit"), [this] { close(); });

    QMenu* search = bar->addMenu(QStringLiteral("&Search"));
    AddItem(search, QStringLiteral("&Find"), forward(&AppointmentCalendar::Find));
    AddItem(search, QStringLiteral("&Again"), forward(&AppointmentCalendar::Again));

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    // Here 1 means Sunday and 2 Monday, unlike Qt::DayOfWeek, where Monday is 1 and Sunday 7.
    AddItem(options, QStringLiteral("Start week on &Sunday"),
            [this] { Forward([](AppointmentCalendar& c) { c.StartWeekOn(1); }); });
    AddItem(options, QStringLiteral("Start week on &Monday"),
            [this] { Forward([](AppointmentCalendar& c) { c.StartWeekOn(2); }); });

    AddItem(bar, QStringLiteral("Stat&us"), forward(&AppointmentCalendar::Status));
    // The blanks push Help to the right, as the window has always shown it.
    help_ = AddItem(bar, QStringLiteral("         &Help"), [this] {
        // Help bypasses Forward, as the topic needs no calendar object. showHelp_ is read at the
        // click because Bind sets it after the menus are built.
        if (showHelp_) showHelp_(AppointmentCalendar::HelpTopic());
    });
    help_->setEnabled(false);
}

// A calendar bound earlier is destroyed by the assignment, so no pointer from Calendar() may be
// kept across a second call.
void CalendarWindow::Bind(std::unique_ptr<AppointmentCalendar> calendar,
                          std::function<void(const QString&)> showHelp) {
    calendar_ = std::move(calendar);
    showHelp_ = std::move(showHelp);
    help_->setEnabled(static_cast<bool>(showHelp_));
}

// The hook is kept for RunRangeWindow. An empty one is stored too: later range windows then stay
// uncoloured, while this window keeps the look it has.
void CalendarWindow::SetColourHook(std::function<void(QWidget*)> colour) {
    colour_ = std::move(colour);
    if (colour_) colour_(this);
}

// Runs the action at once on the caller's stack, which is what lets callers capture locals by
// reference. A dropped action gives no sign to the caller.
void CalendarWindow::Forward(const std::function<void(AppointmentCalendar&)>& action) {
    if (calendar_ && !calendar_->IsClosed()) action(*calendar_);
}

// Searches all descendants, so items in menus and those right on the bar are both found. The
// caption includes its ampersand and leading blanks; nullptr means no match.
QAction* CalendarWindow::MenuAction(const QString& caption) const {
    for (QAction* a : findChildren<QAction*>()) {
        if (a->text() == caption) return a;
    }
    return nullptr;
}

// The order matters: CentreWindow sets both coordinates, then move keeps that x() and replaces
// only the height. Without a main window the first placement stands.
void CalendarWindow::Place(const QWidget* mainWindow) {
    CentreWindow(this);
    if (mainWindow) move(x(), mainWindow->frameGeometry().top() + TwipsToPixelsY(mainWindow, 350));
}

// The Exit button, the menu item and Esc all arrive here through close(). The calendar is asked
// first; if its Close returns false, the window stays open and Closed is not emitted.
void CalendarWindow::closeEvent(QCloseEvent* event) {
    if (calendar_ && !calendar_->Close()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void CalendarWindow::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

// The guard relies on the month calendar's signals arriving before SetSelectedDate returns; a
// queued connection would get past it.
void CalendarWindow::SelectDay(int day) {
    selecting_ = true;
    month_->SetSelectedDate(DateOfDay(day));
    selecting_ = false;
}

QDate CalendarWindow::DisplayedMonth() const {
    return QDate(month_->DisplayedYear(), month_->DisplayedMonth(), 1);
}

// Clearing comes first, since a shorter month would otherwise leave old marks on its missing last
// days. Index 0 is the 1st, so markings[30] goes to day 31.
void CalendarWindow::SetMarkings(const std::vector<int>& markings) {
    month_->ClearMarkings();
    for (size_t i = 0; i < markings.size(); ++i)
        month_->SetDayMarking(static_cast<int>(i) + 1, markings[i]);
}

void CalendarWindow::SetFirstDayOfWeek(int day) {
    month_->SetFirstDayOfWeek(day);
}

void CalendarWindow::SetDatePanel(const QString& text) {
    datePanel_->SetCaption(text);
    UpdateValueName(datePanel_);
}

// The two settings run opposite ways: 24-hour gives mode 1 and label 0, 12-hour gives mode 0 and
// label 1.
void CalendarWindow::SetClockMode(bool twentyFourHour) {
    clock_->SetTimeMode(twentyFourHour ? 1 : 0);
    clock_->SetAM_PM_label(twentyFourHour ? 0 : 1);
}

void CalendarWindow::SetInsertEnabled(int index, bool enabled) {
    if (index >= 0 && index < 4) insert_[static_cast<size_t>(index)]->setEnabled(enabled);
}

// Separators are replaced one for one, so offsets in this text equal document positions. Caret,
// SetCaret and SelectText depend on that.
QString CalendarWindow::DayText() const {
    // The raw text keeps non-breaking blanks, which the plain text turns into
    // ordinary ones; only the block and line separators become LF.
    QString text = dayText_->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    }
    return text;
}

// Equal text is left alone because setPlainText would reset the caret and the undo history.
void CalendarWindow::SetDayText(const QString& text) {
    if (text == DayText()) return;
    settingText_ = true;
    dayText_->setPlainText(text);
    settingText_ = false;
}

qsizetype CalendarWindow::Caret() const {
    return dayText_->textCursor().position();
}

// A position outside the text moves to the nearer end: with 10 characters, 25 becomes 10 and -1
// becomes 0.
void CalendarWindow::SetCaret(qsizetype position) {
    QTextCursor cursor = dayText_->textCursor();
    cursor.setPosition(static_cast<int>(std::clamp<qsizetype>(position, 0, DayText().size())));
    dayText_->setTextCursor(cursor);
}

// The first setPosition drops the anchor and the second stretches the selection from it. Each end
// is clamped by itself: in 10 characters, start 8 and length 5 select 8 to 10.
void CalendarWindow::SelectText(qsizetype start, qsizetype length) {
    const qsizetype size = DayText().size();
    QTextCursor cursor = dayText_->textCursor();
    cursor.setPosition(static_cast<int>(std::clamp<qsizetype>(start, 0, size)));
    cursor.setPosition(static_cast<int>(std::clamp<qsizetype>(start + length, 0, size)),
                       QTextCursor::KeepAnchor);
    dayText_->setTextCursor(cursor);
}

void CalendarWindow::FocusText() {
    dayText_->setFocus();
}

// Modal: exec returns once the window is done, and its result is not used, so a choice reaches the
// caller only through `selection`.
void CalendarWindow::RunRangeWindow(RangeSelection& selection) {
    RangeWindow window(selection, showHelp_, this);
    if (colour_) colour_(&window);
    window.exec();
}
