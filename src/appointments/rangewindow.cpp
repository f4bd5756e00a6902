/*
 * Lets the user pick a range of days in a dialog whose widgets mirror a RangeSelection held by
 * reference. A click or a calendar change is passed to that object, and Refresh then copies its
 * texts, picking state and entire-book choice back onto the widgets. The action and iCalendar
 * buttons get a step in return, which Follow turns into closing, going back to today or staying
 * open. While ShowToday moves the calendar, moving_ keeps that change from being picked as a day.
 */
#include "appointments/rangewindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appointments/daynumber.h"
#include "appointments/rangeselection.h"
#include "mainwin/controls/monthcalendar.h"
#include "mainwin/controls/panel3d.h"
#include "platform/windowplacement.h"

namespace {

// The caption starts empty and is filled by Refresh; the accessible name tells the three panels
// apart for a screen reader.
Panel3D* DatePanel(const QString& accessibleName, QWidget* parent) {
    auto* p = new Panel3D(QString(), parent);
    p->setAccessibleName(accessibleName);
    p->setAlignment(Qt::AlignCenter);
    p->setMinimumSize(110, 24);
    return p;
}

}  // namespace

// The selection is kept by reference, so it must outlive the window. An empty showHelp is allowed
// and leaves the Help button disabled.
RangeWindow::RangeWindow(RangeSelection& selection, std::function<void(const QString&)> showHelp,
                         QWidget* parent)
    : QDialog(parent), selection_(selection), showHelp_(std::move(showHelp)) {
    setWindowTitle(selection.Caption());
    auto* layout = new QGridLayout(this);

    calendar_ = new MonthCalendar(this);
    connect(calendar_, &MonthCalendar::DateChanged, this, [this](QDate date) {
        // A DateChanged raised while ShowToday moves the calendar would otherwise reach Pick as if
        // the user had chosen today.
        if (moving_) return;
        selection_.Pick(DayNumber(date));
        Refresh();
    });
    layout->addWidget(calendar_, 0, 0, 1, 2);

    startCaption_ = new QLabel(QStringLiteral("Start Date"), this);
    endCaption_ = new QLabel(QStringLiteral("End Date"), this);
    start_ = DatePanel(QStringLiteral("Start Date"), this);
    end_ = DatePanel(QStringLiteral("End Date"), this);
    prompt_ = DatePanel(QStringLiteral("Prompt"), this);
    layout->addWidget(startCaption_, 1, 0);
    layout->addWidget(endCaption_, 1, 1);
    layout->addWidget(start_, 2, 0);
    layout->addWidget(end_, 2, 1);
    layout->addWidget(prompt_, 3, 0, 1, 2);

    frame_ = new QGroupBox(QStringLiteral("Output Selection"), this);
    auto* frameLayout = new QVBoxLayout(frame_);
    // Sharing the parent frame_ makes the two buttons exclusive: checking one unchecks the other.
    selectedDates_ = new QRadioButton(QStringLiteral("Selected Dates"), frame_);
    entireBook_ = new QRadioButton(QStringLiteral("Entire Book"), frame_);
    frameLayout->addWidget(selectedDates_);
    frameLayout->addWidget(entireBook_);
    // Connected to clicked, which setChecked does not emit, so Refresh can check a button without
    // calling back into the selection.
    connect(selectedDates_, &QRadioButton::clicked, this, [this] {
        selection_.ChooseSelectedDates();
        Refresh();
    });
    connect(entireBook_, &QRadioButton::clicked, this, [this] {
        selection_.ChooseEntireBook();
        Refresh();
    });
    // Deleting always works on picked dates.
    frame_->setVisible(selection.Mode() == RangeMode::Output);
    layout->addWidget(frame_, 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    action_ = new QPushButton(selection.ActionCaption(), this);
    icalendar_ = new QPushButton(QStringLiteral("&iCalendar File"), this);
    icalendar_->setAutoDefault(false);
    icalendar_->setVisible(selection.Mode() == RangeMode::Output);
    connect(icalendar_, &QPushButton::clicked, this,
            [this] { Follow(selection_.WriteICalendar()); });
    exit_ = new QPushButton(QStringLiteral("E&xit"), this);
    help_ = new QPushButton(QStringLiteral("&Help"), this);
    // A push button in a dialog is auto-default unless told otherwise; with this off for the four
    // buttons, Enter typed elsewhere in the window does not press one of them.
    action_->setAutoDefault(false);
    exit_->setAutoDefault(false);
    help_->setAutoDefault(false);
    help_->setEnabled(static_cast<bool>(showHelp_));
    connect(action_, &QPushButton::clicked, this, &RangeWindow::Act);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (showHelp_) showHelp_(selection_.HelpTopic());
    });
    buttons->addWidget(action_);
    buttons->addWidget(icalendar_);
    buttons->addWidget(exit_);
    buttons->addWidget(help_);
    layout->addLayout(buttons, 5, 0, 1, 2);

    // These two calls come last because they use widgets created above: ShowToday needs the
    // calendar, Refresh also the panels, captions and radio buttons.
    ShowToday();
    Refresh();
}

void RangeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreWindow(this);
}

// Reads the whole state anew from the selection instead of tracking what changed, so callers need
// not say which part they touched.
void RangeWindow::Refresh() {
    const bool picking = selection_.PickingEnabled();
    calendar_->setEnabled(picking);
    start_->setEnabled(picking);
    end_->setEnabled(picking);
    startCaption_->setVisible(picking);
    endCaption_->setVisible(picking);
    start_->SetCaption(selection_.StartText());
    end_->SetCaption(selection_.EndText());
    prompt_->SetCaption(selection_.Prompt());
    // The entire book has priority. With neither that nor picking, the radio buttons keep their
    // last state.
    if (selection_.EntireBook()) {
        entireBook_->setChecked(true);
    } else if (picking) {
        selectedDates_->setChecked(true);
    }
}

void RangeWindow::Act() {
    Follow(selection_.Act());
}

// Close returns before Refresh, since accept() has finished the dialog; the other two steps end by
// showing the selection's new state.
void RangeWindow::Follow(RangeSelection::Step step) {
    switch (step) {
        case RangeSelection::Step::Close:
            accept();
            return;
        case RangeSelection::Step::Today:
            ShowToday();
            break;
        case RangeSelection::Step::Stay:
            break;
    }
    Refresh();
}

// The flag works because a handler connected in the same thread runs inside SetSelectedDate,
// before moving_ is cleared again.
void RangeWindow::ShowToday() {
    moving_ = true;
    calendar_->SetSelectedDate(DateOfDay(selection_.Today()));
    moving_ = false;
}
