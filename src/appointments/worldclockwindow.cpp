/*
 * Builds a non-modal window of six clocks under caption panels and keeps their offsets and display
 * mode in step. The constructor only makes and wires the widgets; Load fills them and must run
 * before the window is shown. Index 0 is the fixed Greenwich column, and places 0 to 4 of the
 * settings sit in columns 1 to 5. Offsets live in the clock widgets themselves, so a shift lasts
 * until Reset reads the settings again.
 */
#include "appointments/worldclockwindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/appcontext.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/controls/spinbutton.h"
#include "mainwin/controls/timeofdaydisplay.h"
#include "mainwin/controls/zoneoffset.h"
#include "platform/accessiblevalue.h"
#include "platform/windowplacement.h"

WorldClockWindow::WorldClockWindow(AppContext& ctx, QWidget* anchor)
    : QDialog(anchor), ctx_(ctx), anchor_(anchor) {
    setWindowTitle(QStringLiteral("World Clock"));
    setModal(false);
    auto* v = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kWorldClocks; ++i) {
        auto* panel = new Panel3D(QString(), this, Panel3D::Bevel::kRaised);
        panel->setAlignment(Qt::AlignCenter);
        panel->setToolTip(QStringLiteral("Click to set up the places"));
        panel->SetActivatable(true);
        panel->setAccessibleDescription(QStringLiteral("Press to set up the places"));
        // The callback is looked up at click time, so it may be set after construction; while it
        // is empty a click does nothing.
        connect(panel, &Panel3D::Clicked, this, [this, i] {
            if (onPlaceClicked) onPlaceClicked(i);
        });
        auto* clock = new TimeOfDayDisplay(this);
        // All six clocks read the same program clock and differ only by zone offset. The lambda
        // holds a reference, so the context must outlive the window.
        clock->SetTimeSource([&ctx] { return ctx.clock.Now().time(); });
        grid->addWidget(panel, 0, i);
        grid->addWidget(clock, 1, i);
        panels_[i] = panel;
        clocks_[i] = clock;
    }
    // Set once here, because Reset rewrites only the captions of panels 1 to 5.
    panels_[0]->SetCaption(kGreenwichCaption);
    v->addLayout(grid);

    auto* row = new QHBoxLayout;
    mode24_ = new QRadioButton(QStringLiteral("24 hr"), this);
    mode12_ = new QRadioButton(QStringLiteral("12 hr"), this);
    mode24_->setAccessibleName(QStringLiteral("24 hr"));
    mode12_->setAccessibleName(QStringLiteral("12 hr"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(mode24_);
    modes->addButton(mode12_);
    // The clicked signal comes from the user only, so the setChecked calls in SetMode24 do not
    // call back into it.
    connect(mode24_, &QRadioButton::clicked, this, [this] { SetMode24(true); });
    connect(mode12_, &QRadioButton::clicked, this, [this] { SetMode24(false); });
    spin_ = new SpinButton(this, Qt::Horizontal);
    spin_->setAccessibleName(QStringLiteral("Shift clocks"));
    spin_->setToolTip(QStringLiteral("Move all clocks by one hour"));
    connect(spin_, &SpinButton::SpinUp, this, [this] { Shift(1); });
    connect(spin_, &SpinButton::SpinDown, this, [this] { Shift(-1); });

    reset_ = new QPushButton(QStringLiteral("&Reset"), this);
    exit_ = new QPushButton(QStringLiteral("Exit"), this);
    help_ = new QPushButton(QStringLiteral("&Help"), this);
    reset_->setAccessibleName(QStringLiteral("Reset"));
    exit_->setAccessibleName(QStringLiteral("Exit"));
    help_->setAccessibleName(QStringLiteral("Help"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one
    // of them.
    for (QPushButton* b : {reset_, exit_, help_}) b->setAutoDefault(false);
    connect(reset_, &QPushButton::clicked, this, &WorldClockWindow::Reset);
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("World Clock"));
    });

    row->addWidget(mode24_);
    row->addWidget(mode12_);
    row->addSpacing(12);
    row->addWidget(spin_);
    row->addStretch();
    row->addWidget(reset_);
    row->addWidget(exit_);
    row->addWidget(help_);
    v->addLayout(row);
}

// Help is checked here because its handler may be set after construction. The size is adjusted
// after Reset, since new captions can change it, and before the window is placed.
void WorldClockWindow::Load() {
    help_->setEnabled(static_cast<bool>(ctx_.showHelp));
    Reset();
    SetMode24(ctx_.Clock24h);
    adjustSize();
    PlaceAtTwips(this, anchor_, kOffsetXTwips, kOffsetYTwips);
}

void WorldClockWindow::Reset() {
    const WorldClockValues values = ReadWorldClock(ctx_.settings);
    const std::array<ClockOffset, kWorldClocks> offsets = DisplayOffsets(values);
    for (int i = 0; i < kWorldClocks; ++i)
        clocks_[i]->SetZoneOffset(MakeZoneOffset(offsets[i].hours, offsets[i].minutes));
    for (int i = 0; i < kWorldPlaces; ++i) {
        const QString place = values.cityName[i].trimmed();
        // Panel 0 is Greenwich, so place 0 goes to panel 1 and place 4 to panel 5.
        Panel3D* panel = panels_[i + 1];
        panel->SetCaption(place);
        // A place without a name still says which it is.
        panel->setAccessibleName(place.isEmpty() ? QStringLiteral("Place %1, empty").arg(i + 1)
                                                 : ValueName(QString(), place));
    }
}

void WorldClockWindow::Shift(int hours) {
    // The hours byte alone: a carry into the minutes would turn -0:30 into
    // +0:29.
    for (TimeOfDayDisplay* c : clocks_)
        c->SetZoneOffset(ShiftZoneOffsetHours(c->ZoneOffset(), hours));
}

// Changes this window only: Clock24h is not written, so the next Load returns to it. When
// switching to 12 hr, the group ignores the unchecking of the checked 24 hr button; checking 12 hr
// then clears it.
void WorldClockWindow::SetMode24(bool on) {
    mode24_->setChecked(on);
    mode12_->setChecked(!on);
    for (TimeOfDayDisplay* c : clocks_) {
        c->SetTimeMode(on ? 1 : 0);
        c->SetAM_PM_label(on ? 0 : 1);
    }
}
