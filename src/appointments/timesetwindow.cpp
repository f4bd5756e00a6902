/*
 * Puts a TimeSetting on screen as a modal dialog and keeps no time value of its own. The widgets
 * are built once in the constructor; Prepare then loads the logic object for a tag, and can do so
 * again for another one. A spin or reset click changes the TimeSetting and is followed by Show,
 * which copies its texts into the labels. The Set button closes the dialog if TimeSetting::Set
 * returns true.
 */
#include "appointments/timesetwindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "base/appcontext.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/controls/spinbutton.h"
#include "platform/accessiblevalue.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

// Indexed like TimeSetting's kHours, kMinutes and kSeconds, so the order must match theirs.
const char* const kFieldNames[3] = {"Hours", "Minutes", "Seconds"};

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    return ::MakeButton(caption, parent, name, false);
}

}  // namespace

// The anchor is both the dialog's parent and the window Prepare places it against. ctx is kept by
// reference and must outlive the dialog.
TimeSetWindow::TimeSetWindow(AppContext& ctx, QWidget* anchor)
    : QDialog(anchor), ctx_(ctx), anchor_(anchor), setting_(ctx) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(new Panel3D(QStringLiteral("Set desired time"), this));

    auto* grid = new QGridLayout;
    // A placeholder until Prepare calls Show, and also the text used below to measure a reset
    // button.
    const QString digits = QStringLiteral("00");
    for (int i = 0; i < 3; ++i) {
        auto* field = new QLabel(digits, this);
        MarkValue(field, QString::fromLatin1(kFieldNames[i]));
        field->setAlignment(Qt::AlignCenter);
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* spin = new SpinButton(this);
        spin->setAccessibleName(QString::fromLatin1(kFieldNames[i]) + QStringLiteral(" spin"));
        // i is captured by value, because the handler runs after the loop variable is gone.
        connect(spin, &SpinButton::SpinUp, this, [this, i] {
            setting_.SpinUp(i);
            Show();
        });
        connect(spin, &SpinButton::SpinDown, this, [this, i] {
            setting_.SpinDown(i);
            Show();
        });
        // Fields take columns 0, 2 and 4 and their spins 1, 3 and 5, which leaves column 6 for the
        // AM/PM marker.
        grid->addWidget(field, 0, i * 2);
        grid->addWidget(spin, 0, i * 2 + 1);
        fields_[i] = field;
        spins_[i] = spin;
    }
    amPm_ = new QLabel(this);
    MarkValue(amPm_, QStringLiteral("AM/PM"));
    grid->addWidget(amPm_, 0, 6);

    // Read as they are seen, the caption and the unit beside it; what they
    // do goes to the description.
    resetMinutes_ = Button(QStringLiteral("00"), QStringLiteral("00 min"), this);
    resetSeconds_ = Button(QStringLiteral("00"), QStringLiteral("00 sec"), this);
    resetMinutes_->setAccessibleDescription(QStringLiteral("Sets the minutes to 00"));
    resetSeconds_->setAccessibleDescription(QStringLiteral("Sets the seconds to 00"));
    auto* min = new QLabel(QStringLiteral("min"), this);
    auto* sec = new QLabel(QStringLiteral("sec"), this);
    // Column 2 is the minutes field and column 4 the seconds field, so a reset button sits below
    // the field it clears and its unit below the spin.
    grid->addWidget(resetMinutes_, 1, 2);
    grid->addWidget(min, 1, 3);
    grid->addWidget(resetSeconds_, 1, 4);
    grid->addWidget(sec, 1, 5);
    // The fields, and the reset buttons under two of them, share one width:
    // otherwise a button widens the column of its field alone and the hours
    // field stays the narrow one. Two digits with room to spare fit.
    const int fieldWidth =
        fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 2 * fields_[0]->frameWidth();
    // A button needs its caption, the style's button margin and a frame on both sides.
    const int buttonWidth = resetMinutes_->fontMetrics().horizontalAdvance(digits) +
                            style()->pixelMetric(QStyle::PM_ButtonMargin) +
                            2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Taking the larger width keeps the button captions from being cut off in a style with wide
    // margins.
    const int width = std::max(fieldWidth, buttonWidth);
    for (QLabel* field : fields_) field->setFixedWidth(width);
    resetMinutes_->setFixedWidth(width);
    resetSeconds_->setFixedWidth(width);
    // Show has to follow ResetField, which changes the stored text but no label.
    connect(resetMinutes_, &QPushButton::clicked, this, [this] {
        setting_.ResetField(TimeSetting::kMinutes);
        Show();
    });
    connect(resetSeconds_, &QPushButton::clicked, this, [this] {
        setting_.ResetField(TimeSetting::kSeconds);
        Show();
    });
    // Fields and spins stay together in the middle of a wider window.
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(grid);
    centred->addStretch();
    v->addLayout(centred);

    auto* buttons = new QDialogButtonBox(this);
    set_ = Button(QStringLiteral("&Set"), QStringLiteral("Set"), this);
    cancel_ = Button(QStringLiteral("&Cancel"), QStringLiteral("Cancel"), this);
    help_ = Button(QStringLiteral("&Help"), QStringLiteral("Help"), this);
    // The roles let the box order the buttons as the platform does; the actions come from the
    // clicked connections below, not from the box's accepted and rejected signals.
    buttons->addButton(set_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(help_, QDialogButtonBox::HelpRole);
    // Enter then presses Set.
    set_->setDefault(true);
    // Goes to Set instead of straight to accept(), because a cancelled question or a failed clock
    // change must leave the dialog open.
    connect(set_, &QPushButton::clicked, this, &TimeSetWindow::Set);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        // Tested again at the click, since the button's enabled state dates from the last Prepare.
        if (ctx_.showHelp) ctx_.showHelp(setting_.HelpTopic());
    });
    v->addWidget(buttons);
}

// The order matters: Open supplies the caption and the texts, adjustSize measures the window with
// them in place, and placing comes last, when the size is known.
void TimeSetWindow::Prepare(const QString& tag, bool playFile) {
    setting_.Open(tag, playFile);
    setWindowTitle(setting_.Caption());
    help_->setEnabled(static_cast<bool>(ctx_.showHelp));
    Show();
    adjustSize();
    PlaceAtTwips(this, anchor_, kOffsetXTwips, kOffsetYTwips);
}

// exec() blocks until the dialog is closed; Cancel and Escape give Rejected and so false.
bool TimeSetWindow::Open(const QString& tag, bool playFile) {
    Prepare(tag, playFile);
    return exec() == QDialog::Accepted;
}

// In 24-hour mode the AM/PM label gets an empty text but keeps its cell in the grid.
void TimeSetWindow::Show() {
    for (int i = 0; i < 3; ++i) ShowValue(fields_[i], setting_.Field(i));
    ShowValue(amPm_, setting_.AmPm());
}

// The questions asked by TimeSetting::Set appear while this window is still open; on false the
// chosen fields stay for another try.
void TimeSetWindow::Set() {
    if (setting_.Set()) accept();
}
