/*
 * Builds the options dialog and carries values between its controls and an OptionsChoice. Prepare
 * gets the choice from options_ and Fill spreads it over the controls; on "&Set", Choice collects
 * them again and options_ takes them over, and the dialog closes only if that succeeded. Log-mode
 * clicks and the tool buttons act at once, outside this path, so cancelling does not bring back a
 * log file deleted for a mode change. After such an action the dialog brings itself to the front
 * again.
 */
#include "extras/optionswindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "extras/colourroles.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

// The name is separate from the caption because captions repeat: four buttons read "&Normal",
// while their accessible names run from "Log 1 Normal" to "Log 4 Normal".
QRadioButton* Option(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setAccessibleName(name);
    return b;
}

// The caption doubles as accessible name, which works as long as it holds no "&" mnemonic.
QCheckBox* Switch(const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setAccessibleName(caption);
    return b;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    return ::MakeButton(caption, parent, name, false);
}

// A line edit has no caption of its own, so the name is what assistive tools can announce.
QLineEdit* Box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAccessibleName(name);
    return e;
}

}  // namespace

// The options and colours are kept as references and have to outlive the window. The anchor is
// also the Qt parent, so it deletes this dialog if it goes first.
OptionsWindow::OptionsWindow(Options& options, const ColourState& colours, QWidget* anchor)
    : QDialog(anchor), options_(options), colours_(colours), anchor_(anchor) {
    setWindowTitle(QStringLiteral("Vokari Options"));
    setAccessibleName(QStringLiteral("Vokari Options"));
    auto* v = new QVBoxLayout(this);

    auto* logs = new QGroupBox(QStringLiteral("Log Titles"), this);
    auto* logGrid = new QGridLayout(logs);
    for (int i = 0; i < 4; ++i) {
        const QString log = QStringLiteral("Log %1").arg(i + 1);
        titles_[i] = Box(log + QStringLiteral(" title"), logs);
        titles_[i]->setToolTip(QStringLiteral("At most %1 characters").arg(kLogTitleWidth));
        // Half the width of 26 capital Ms: with an M 12 pixels wide that is 26 * 12 / 2 = 156
        // pixels. It is a minimum, so the layout may widen the box.
        titles_[i]->setMinimumWidth(titles_[i]->fontMetrics().horizontalAdvance(QString(26, u'M')) /
                                    2);
        normal_[i] = Option(QStringLiteral("&Normal"), log + QStringLiteral(" Normal"), logs);
        extended_[i] = Option(QStringLiteral("&Extended"), log + QStringLiteral(" Extended"), logs);
        // All eight mode buttons share one parent, and Qt would treat them as a single exclusive
        // set. A group for each log lets every log have its own choice.
        auto* pair = new QButtonGroup(this);
        pair->addButton(normal_[i]);
        pair->addButton(extended_[i]);
        auto* logLabel = new QLabel(log, logs);
        logLabel->setBuddy(titles_[i]);  // the label names the log's title box
        logGrid->addWidget(logLabel, i, 0);
        logGrid->addWidget(titles_[i], i, 1);
        logGrid->addWidget(normal_[i], i, 2);
        logGrid->addWidget(extended_[i], i, 3);
        // Options counts logs from 1 and the arrays here count from 0. The copy is captured by
        // value, since the loop variables are gone when a click arrives.
        const int n = i + 1;
        // textEdited reports typing but not setText, so putting the cut text back does not run
        // this check again.
        connect(titles_[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (const std::optional<QString> cut = options_.EditTitle(text, filling_)) {
                titles_[i]->setText(*cut);
            }
        });
        // clicked is not emitted by setChecked. LogModeClicked can therefore put the buttons right
        // without calling itself.
        connect(normal_[i], &QRadioButton::clicked, this, [this, n] { LogModeClicked(n, false); });
        connect(extended_[i], &QRadioButton::clicked, this, [this, n] { LogModeClicked(n, true); });
    }
    auto* hint = new QLabel(
        QStringLiteral("New Log Titles take effect when creating a new log file."), logs);
    hint->setWordWrap(true);
    // Row 4 lies below the four log rows 0..3, and the hint spans all four columns.
    logGrid->addWidget(hint, 4, 0, 1, 4);
    v->addWidget(logs);

    auto* middle = new QHBoxLayout;
    auto* beep = new QGroupBox(QStringLiteral("'Timer Active' Beep"), this);
    auto* beepRow = new QHBoxLayout(beep);
    beepOn_ = Option(QStringLiteral("&On"), QStringLiteral("Beep On"), beep);
    beepOff_ = Option(QStringLiteral("O&ff"), QStringLiteral("Beep Off"), beep);
    beepSeconds_ = Box(QStringLiteral("seconds"), beep);
    // Room for six characters, enough for "-32768", the lowest interval TakeOverOptions stores.
    // This limits only what is visible: longer input is accepted and brought into range on "&Set".
    beepSeconds_->setFixedWidth(
        beepSeconds_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    beepRow->addWidget(beepOn_);
    beepRow->addWidget(beepOff_);
    beepRow->addWidget(beepSeconds_);
    beepRow->addWidget(new QLabel(QStringLiteral("seconds"), beep));
    middle->addWidget(beep);

    auto* redial = new QVBoxLayout;
    auto* redialLabel = new QLabel(QStringLiteral("Redial delay (seconds)"), this);
    redial->addWidget(redialLabel);
    redialDelay_ = Box(QStringLiteral("Redial delay (seconds)"), this);
    redialLabel->setBuddy(redialDelay_);
    redialDelay_->setToolTip(QStringLiteral("At most %1 characters").arg(kRedialDelayWidth));
    // As with the titles, a text that is too long is replaced by its cut form while the user
    // types.
    connect(redialDelay_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<QString> cut = options_.EditRedialDelay(text, filling_))
            redialDelay_->setText(*cut);
    });
    redial->addWidget(redialDelay_);
    middle->addLayout(redial);

    auto* appt = new QGroupBox(this);
    appt->setAccessibleName(QStringLiteral("Appointment book"));
    auto* apptColumn = new QVBoxLayout(appt);
    for (int i = 0; i < 3; ++i) {
        const QString caption = QStringLiteral("Apptmnt Book %1").arg(i + 1);
        // Index 0..2 stands for book 1..3. The shared group box as parent makes the three buttons
        // exclusive.
        apptBooks_[i] = Option(caption, caption, appt);
        apptColumn->addWidget(apptBooks_[i]);
    }
    middle->addWidget(appt);
    v->addLayout(middle);

    auto* switches = new QGridLayout;
    maximize_ = Switch(QStringLiteral("Maximize"), this);
    stayOnTop_ = Switch(QStringLiteral("StayOnTop"), this);
    logSeconds_ = Switch(QStringLiteral("Log seconds"), this);
    callTimerOff_ = Switch(QStringLiteral("Call Timer Off"), this);
    sortLogs_ = Switch(QStringLiteral("Sort Logs by Name"), this);
    noKeypad_ = Switch(QStringLiteral("No Keypad"), this);
    callingCard_ = Switch(QStringLiteral("Calling Card Feature"), this);
    bothDialers_ = Switch(QStringLiteral("Both speed dialers"), this);
    // The order here decides the place in the grid below.
    const std::array<QCheckBox*, 8> boxes = {maximize_, stayOnTop_, logSeconds_,  callTimerOff_,
                                             sortLogs_, noKeypad_,  callingCard_, bothDialers_};
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Fills two columns of four from top to bottom: index 5, "No Keypad", goes to row 5 % 4 =
        // 1 and column 5 / 4 = 1.
        switches->addWidget(boxes[i], static_cast<int>(i % 4), static_cast<int>(i / 4));
    }
    v->addLayout(switches);

    auto* tools = new QHBoxLayout;
    envelope_ = Button(QStringLiteral("Envelope Setup"), QStringLiteral("Envelope Setup"), this);
    worldClock_ =
        Button(QStringLiteral("&World Clock Setup"), QStringLiteral("World Clock Setup"), this);
    reset_ =
        Button(QStringLiteral("Reset mkd messages"), QStringLiteral("Reset mkd messages"), this);
    tools->addWidget(envelope_);
    tools->addWidget(worldClock_);
    tools->addWidget(reset_);
    v->addLayout(tools);

    auto* buttons = new QHBoxLayout;
    help_ = Button(QStringLiteral("&Help"), QStringLiteral("Help"), this);
    cancel_ = Button(QStringLiteral("&Cancel"), QStringLiteral("Cancel"), this);
    set_ = Button(QStringLiteral("&Set"), QStringLiteral("Set"), this);
    buttons->addWidget(help_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(set_);
    v->addLayout(buttons);

    connect(envelope_, &QPushButton::clicked, this, [this] {
        options_.EnvelopeSetup();
        BackToWindow();
    });
    connect(worldClock_, &QPushButton::clicked, this, [this] {
        // Called without a row, so the default 0 is passed, unlike a request from the world clock,
        // which names a place 1..5.
        options_.WorldClockSetup();
        BackToWindow();
    });
    connect(reset_, &QPushButton::clicked, this, [this] {
        options_.ResetMessages();
        BackToWindow();
    });
    connect(help_, &QPushButton::clicked, this, [this] {
        options_.Help();
        BackToWindow();
    });
    // Leaves without calling Options::Set, so the values in the controls are dropped.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(set_, &QPushButton::clicked, this, [this] { Set(); });
}

void OptionsWindow::Prepare(std::optional<int> clockRow) {
    // Open does more than return the values: it stores the requested clock row for the first
    // activation and resets the log modes that later clicks are compared with.
    Fill(options_.Open(clockRow));
    // Asked on each opening rather than in the constructor, as the handlers behind these buttons
    // are assigned from outside and may be set later.
    envelope_->setEnabled(options_.EnvelopeAvailable());
    worldClock_->setEnabled(options_.WorldClockAvailable());
    help_->setEnabled(options_.HelpAvailable());
    ApplyColours(this, colours_);
    // Done before centring, which depends on the final size.
    adjustSize();
    // The window is not moved while the anchor is minimized. Without an anchor it is still
    // centred.
    if (anchor_ == nullptr || !anchor_->isMinimized()) CentreWindow(this);
}

bool OptionsWindow::Open(std::optional<int> clockRow) {
    Prepare(clockRow);
    // True only after a successful "&Set", the one path that calls accept. Showing the dialog
    // inside exec also triggers a pending clock request through showEvent.
    return exec() == QDialog::Accepted;
}

void OptionsWindow::Fill(const OptionsChoice& c) {
    // Setting the log-mode buttons here is no click of the user's.
    filling_ = true;
    // Ticking one button of a pair is enough, as its group unticks the other.
    for (int i = 0; i < 4; ++i) {
        titles_[i]->setText(c.logTitle[i]);
        (c.extended[i] ? extended_[i] : normal_[i])->setChecked(true);
    }
    (c.timerBeep ? beepOn_ : beepOff_)->setChecked(true);
    beepSeconds_->setText(c.beepSeconds);
    redialDelay_->setText(c.redialDelay);
    // Keeps the index inside the array for a stored number out of range: 0 selects the first book,
    // 7 the third.
    apptBooks_[std::clamp(c.apptBook, 1, 3) - 1]->setChecked(true);
    maximize_->setChecked(c.maximize);
    stayOnTop_->setChecked(c.stayOnTop);
    logSeconds_->setChecked(c.logSeconds);
    callTimerOff_->setChecked(c.callTimerOff);
    sortLogs_->setChecked(c.sortLogsByName);
    noKeypad_->setChecked(c.noKeypad);
    callingCard_->setChecked(c.callingCard);
    bothDialers_->setChecked(c.bothSpeedDialers);
    filling_ = false;
}

OptionsChoice OptionsWindow::Choice() const {
    OptionsChoice c;
    for (int i = 0; i < 4; ++i) {
        c.logTitle[i] = titles_[i]->text();
        // Only one button of the pair is read, since the other is its opposite. The beep below is
        // handled the same way.
        c.extended[i] = extended_[i]->isChecked();
    }
    c.timerBeep = beepOn_->isChecked();
    // Passed on as typed; turning it into a number and limiting it is left to TakeOverOptions.
    c.beepSeconds = beepSeconds_->text();
    c.redialDelay = redialDelay_->text();
    for (int i = 0; i < 3; ++i) {
        // If no button were ticked, the default of OptionsChoice, book 1, would stand.
        if (apptBooks_[i]->isChecked()) c.apptBook = i + 1;
    }
    c.maximize = maximize_->isChecked();
    c.stayOnTop = stayOnTop_->isChecked();
    c.logSeconds = logSeconds_->isChecked();
    c.callTimerOff = callTimerOff_->isChecked();
    c.sortLogsByName = sortLogs_->isChecked();
    c.noKeypad = noKeypad_->isChecked();
    c.callingCard = callingCard_->isChecked();
    c.bothSpeedDialers = bothDialers_->isChecked();
    return c;
}

void OptionsWindow::LogModeClicked(int log, bool extended) {
    if (filling_) return;
    // By now the clicked button is already ticked, but the change may be refused. If log 2 is
    // normal and the user clicks "&Extended" and then declines the deletion, the answer is false
    // and normal_[1] is ticked again below.
    const bool stands = options_.ChooseLogMode(log, extended);
    const size_t i = static_cast<size_t>(log - 1);
    (stands ? extended_[i] : normal_[i])->setChecked(true);
    // ChooseLogMode may have shown a question or an error in front of this window.
    BackToWindow();
}

void OptionsWindow::showEvent(QShowEvent* event) {
    // The base class goes first; the timer below then waits for the event loop, so the modal setup
    // window does not open from inside the show event. A later show repeats this harmlessly,
    // because Activated clears its request before acting on it.
    QDialog::showEvent(event);
    // The world clock's request is acted on once the window is up.
    QTimer::singleShot(0, this, [this] {
        // The setup window is modal, so this returns after it has closed, and only then does the
        // dialog come forward.
        options_.Activated();
        BackToWindow();
    });
}

void OptionsWindow::BackToWindow() {
    // raise changes only the stacking order; the keyboard follows with activateWindow.
    raise();
    activateWindow();
}

void OptionsWindow::Set() {
    // When the record cannot be written, Options::Set puts the old settings back and returns
    // false. The dialog then stays open with the user's entries, ready for another try.
    if (options_.Set(Choice())) accept();
}
