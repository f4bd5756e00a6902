/*
 * Edits the five places and the local offset of the world clock in a modal dialog. Prepare loads
 * the boxes from the settings through ReadWorldClock and the Setup functions, and Set sends the
 * texts back through ApplySetup and WriteWorldClock. That changes the settings in memory;
 * SaveWorldClockRecord is not called here, and Open's result tells the caller that Set was used.
 * The Greenwich row above the places is read-only, and its key presses are caught by eventFilter.
 */
#include "appointments/worldclocksetupwindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/appcontext.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

// The accessible name is needed because the column headings are separate labels that are not tied
// to a box.
QLineEdit* Box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAccessibleName(name);
    return e;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    return ::MakeButton(caption, parent, name);
}

// Keys that leave the box or the window still work in the fixed row.
bool PassesThrough(const QKeyEvent* key) {
    // Tab and Backtab move the focus, Escape cancels the dialog and Enter presses the default
    // button; swallowing them would trap a keyboard user in the row.
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Apart from the Greenwich row, the boxes stay empty until Prepare is called.
WorldClockSetupWindow::WorldClockSetupWindow(AppContext& ctx, QWidget* anchor)
    : QDialog(anchor), ctx_(ctx), anchor_(anchor) {
    setWindowTitle(QStringLiteral("World Clock Setup"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Location"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("G.M.T. Offset hrs"), this), 0, 1);

    greenwichName_ = Box(QStringLiteral("Greenwich"), this);
    greenwichName_->setText(QStringLiteral("London (G.M.T.)"));
    greenwichOffset_ = Box(QStringLiteral("Greenwich offset"), this);
    greenwichOffset_->setText(QStringLiteral("0"));
    for (QLineEdit* fixed : {greenwichName_, greenwichOffset_}) {
        // Read-only keeps out changes that do not come from the keyboard, such as dropped text;
        // the event filter adds the beep for typing.
        fixed->setReadOnly(true);
        fixed->installEventFilter(this);
    }
    grid->addWidget(greenwichName_, 1, 0);
    grid->addWidget(greenwichOffset_, 1, 1);

    for (int i = 0; i < kWorldPlaces; ++i) {
        names_[i] = Box(QStringLiteral("Location %1").arg(i + 1), this);
        // A local pointer, so that the handler can capture the box itself instead of looking it up
        // by index.
        QLineEdit* name = names_[i];
        name->setToolTip(QStringLiteral("At most %1 characters").arg(kWorldFieldWidth));
        // textEdited is sent for the user's edits but not for setText, so putting back the cut
        // name does not start the check again, and neither does filling the boxes in Prepare.
        connect(name, &QLineEdit::textEdited, this, [this, name](const QString& typed) {
            if (const std::optional<QString> cut = CheckPlaceName(typed, ctx_.prompter))
                name->setText(*cut);
        });
        offsets_[i] = Box(QStringLiteral("G.M.T. Offset %1").arg(i + 1), this);
        // Row 0 holds the headings and row 1 Greenwich, so place i goes to row i + 2.
        grid->addWidget(names_[i], i + 2, 0);
        grid->addWidget(offsets_[i], i + 2, 1);
    }
    v->addLayout(grid);

    auto* localRow = new QHBoxLayout;
    auto* localLabel = new QLabel(QStringLiteral("G.M.T. offset  to your location"), this);
    local_ = Box(QStringLiteral("G.M.T. offset to your location"), this);
    localLabel->setBuddy(local_);
    localRow->addWidget(localLabel);
    localRow->addWidget(local_);
    v->addLayout(localRow);

    auto* buttons = new QDialogButtonBox(this);
    set_ = Button(QStringLiteral("&Set"), QStringLiteral("Set"), this);
    cancel_ = Button(QStringLiteral("&Cancel"), QStringLiteral("Cancel"), this);
    help_ = Button(QStringLiteral("&Help"), QStringLiteral("Help"), this);
    buttons->addButton(set_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(help_, QDialogButtonBox::HelpRole);
    // Makes Enter in one of the boxes press Set.
    set_->setDefault(true);
    connect(set_, &QPushButton::clicked, this, &WorldClockSetupWindow::Set);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        // Unlike the enabled state, which Prepare sets, this test is made at the moment of the
        // click.
        if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("World Clock"));
    });
    v->addWidget(buttons);
}

void WorldClockSetupWindow::Prepare(int row) {
    // Read afresh on each call, so edits dropped with Cancel do not come back when the same window
    // is prepared again.
    const WorldClockValues values = ReadWorldClock(ctx_.settings);
    for (int i = 0; i < kWorldPlaces; ++i) {
        names_[i]->setText(values.cityName[i]);
        // A stored 19 is shown as -5 and a stored 5.5 as 5.5.
        offsets_[i]->setText(SetupOffsetText(SetupPlaceOffset(values.cityOffset[i])));
    }
    local_->setText(SetupOffsetText(SetupLocalOffset(values.localOffset)));
    help_->setEnabled(static_cast<bool>(ctx_.showHelp));
    // The size is settled before the window is placed.
    adjustSize();
    PlaceAtTwips(this, anchor_, kOffsetXTwips, kOffsetYTwips);
    // row counts the places from 1; a value outside 1 to 5, such as 0, falls back to the first
    // place.
    const int focusRow = row >= 1 && row <= kWorldPlaces ? row : 1;
    names_[focusRow - 1]->setFocus();
    // With the whole name selected, typing replaces it.
    names_[focusRow - 1]->selectAll();
}

// False after Cancel or Escape, which leave the settings unchanged.
bool WorldClockSetupWindow::Open(int row) {
    Prepare(row);
    return exec() == QDialog::Accepted;
}

void WorldClockSetupWindow::Set() {
    std::array<QString, kWorldPlaces> names;
    std::array<QString, kWorldPlaces> offsets;
    for (int i = 0; i < kWorldPlaces; ++i) {
        names[i] = names_[i]->text();
        offsets[i] = offsets_[i]->text();
    }
    // ApplySetup overwrites the names and offsets read here, so the boxes decide the result. No
    // text is refused at this point, which is why accept() below has no condition.
    WorldClockValues values = ReadWorldClock(ctx_.settings);
    ApplySetup(values, names, offsets, local_->text());
    // A -5 typed for a place has become 19 by now and is written as "19.0".
    WriteWorldClock(values, ctx_.settings);
    accept();
}

bool WorldClockSetupWindow::eventFilter(QObject* watched, QEvent* event) {
    // The Greenwich row is fixed: typing into it only beeps.
    if ((watched == greenwichName_ || watched == greenwichOffset_) &&
        event->type() == QEvent::KeyPress) {
        // The cast relies on the type test above: a KeyPress event is a QKeyEvent.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!PassesThrough(key)) {
            ctx_.prompter.Beep();
            // Returning true ends the event here, so the box does not get the key.
            return true;
        }
    }
    // Keys that pass through and other kinds of event go on to the base class.
    return QDialog::eventFilter(watched, event);
}
