/*
 * A modal dialog that edits its own copy of the envelope layout. Running it loads the stored
 * layout into that copy and fills the widgets; from then on typing, ticking and font choices
 * change the copy at once. Positions stay in twips there, and the boxes are only a rounded view in
 * the chosen unit. Saving writes the copy to the ini file and closes the window, while cancelling
 * closes it without writing.
 */
#include "books/envelopesetupwindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwin/controls/fontchooser.h"
#include "platform/taborder.h"
#include "platform/windowplacement.h"

namespace {

// Converts between the envelope's font type and the chooser's; an empty result means the user
// cancelled.
std::optional<EnvelopeFont> PlatformFontChooser(QWidget* parent, const EnvelopeFont& preset) {
    const std::optional<FontChoice> choice =
        ChooseFont(parent, {preset.name, preset.size, preset.bold, preset.italic});
    if (!choice) return std::nullopt;
    return EnvelopeFont{choice->name, choice->size, choice->bold, choice->italic};
}

// The accessible name drops the & that marks the shortcut key.
QPushButton* Button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(QString(caption).remove(u'&'));
    // In a dialog Qt would otherwise let Enter in a text box press one of these buttons, but here
    // Enter moves between the boxes.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

EnvelopeSetupWindow::EnvelopeSetupWindow(ProfileFile& ini, Prompter& prompter,
                                         std::function<void()> help, QWidget* parent)
    : QDialog(parent),
      chooseFont(PlatformFontChooser),
      ini_(ini),
      prompter_(prompter),
      printReturn_(new QCheckBox(QStringLiteral("Print Return Addr"), this)),
      metric_(new QCheckBox(QStringLiteral("metric"), this)),
      addrFont_(Button(QStringLiteral("Font"), this)),
      rtnFont_(Button(QStringLiteral("Font"), this)),
      save_(Button(QStringLiteral("&Save"), this)),
      cancel_(Button(QStringLiteral("Cancel"), this)),
      help_(Button(QStringLiteral("Help"), this)) {
    setWindowTitle(QStringLiteral("Envelope Setup"));
    setModal(true);
    printReturn_->setAccessibleName(printReturn_->text());
    metric_->setAccessibleName(metric_->text());
    // Both buttons read "Font", so their accessible names have to tell them apart.
    addrFont_->setAccessibleName(QStringLiteral("Delivery Address Font"));
    rtnFont_->setAccessibleName(QStringLiteral("Return Address Font"));

    // Builds one address group and fills boxes_ and units_ for its two positions. Both groups must
    // exist before the tab order and the connections below use those pointers.
    auto frame = [this](const QString& title, Box x, Box y, QPushButton* font) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        int row = 0;
        for (Box b : {x, y}) {
            auto* label = new QLabel(
                b == x ? QStringLiteral("Top Left - X") : QStringLiteral("Top Left - Y"), group);
            boxes_[b] = new QLineEdit(group);
            boxes_[b]->setAccessibleName(title + u' ' + label->text());
            label->setBuddy(boxes_[b]);
            units_[b] = new QLabel(group);
            grid->addWidget(label, row, 0);
            grid->addWidget(boxes_[b], row, 1);
            grid->addWidget(units_[b], row, 2);
            ++row;
        }
        grid->addWidget(font, row, 1);
        return group;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame(QStringLiteral("Delivery Address"), kAddrX, kAddrY, addrFont_));
    layout->addWidget(frame(QStringLiteral("Return Address"), kRtnX, kRtnY, rtnFont_));
    layout->addWidget(printReturn_);
    layout->addWidget(metric_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {save_, cancel_, help_}) buttons->addWidget(b);
    layout->addLayout(buttons);

    ChainTabOrder({boxes_[kAddrX], boxes_[kAddrY], addrFont_, boxes_[kRtnX], boxes_[kRtnY],
                   rtnFont_, printReturn_, metric_, save_, cancel_, help_});

    // Enter follows this order as a ring: from the last box, i = 3, (3 + 1) % 4 = 0 leads back to
    // the first.
    const Box order[] = {kAddrX, kAddrY, kRtnX, kRtnY};
    for (int i = 0; i < 4; ++i) {
        const Box b = order[i];
        // textEdited reports the user's typing but not setText, so showing a rounded position
        // never writes it back into the settings.
        connect(boxes_[b], &QLineEdit::textEdited, this,
                [this, b](const QString& text) { BoxEdited(b, text); });
        // Enter moves on to the next box rather than closing the window.
        QLineEdit* next = boxes_[order[(i + 1) % 4]];
        connect(boxes_[b], &QLineEdit::returnPressed, next, [next] {
            next->setFocus();
            next->selectAll();
        });
    }
    connect(metric_, &QCheckBox::toggled, this, [this](bool on) {
        // While Load sets the check boxes, settings_ already holds the right values and the
        // positions are shown once at the end.
        if (filling_) return;
        // Only the view changes: the positions are in twips, so switching back and forth loses
        // nothing.
        settings_.metric = on;
        ShowPositions();
    });
    connect(printReturn_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.rtnPrint = on;
    });
    connect(addrFont_, &QPushButton::clicked, this, [this] { PickFont(settings_.addrFont); });
    connect(rtnFont_, &QPushButton::clicked, this, [this] { PickFont(settings_.rtnFont); });
    connect(save_, &QPushButton::clicked, this, &EnvelopeSetupWindow::Save);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    help_->setEnabled(static_cast<bool>(help));
    // The lambda keeps its own copy of `help`, as the parameter is gone once the constructor
    // returns.
    connect(help_, &QPushButton::clicked, this, [help] {
        if (help) help();
    });
}

// Returns a reference into settings_, so the same lookup serves showing a position and storing
// one. kRtnY leaves the switch for the final return, which gives every path a result.
double& EnvelopeSetupWindow::Position(Box b) {
    switch (b) {
        case kAddrX:
            return settings_.addrX;
        case kAddrY:
            return settings_.addrY;
        case kRtnX:
            return settings_.rtnX;
        case kRtnY:
            break;
    }
    return settings_.rtnY;
}

void EnvelopeSetupWindow::Load(const EnvelopeSettings& settings) {
    settings_ = settings;
    filling_ = true;
    printReturn_->setChecked(settings_.rtnPrint);
    metric_->setChecked(settings_.metric);
    filling_ = false;
    // Needed even when the unit is unchanged: toggled is not sent for an unchanged box, and its
    // handler does nothing while filling.
    ShowPositions();
}

void EnvelopeSetupWindow::ShowPositions() {
    for (Box b : {kAddrX, kAddrY, kRtnX, kRtnY}) {
        boxes_[b]->setText(FormatPosition(Position(b), settings_.metric));
        units_[b]->setText(UnitCaption(settings_.metric));
    }
}

// Runs at each keystroke, so half-typed text is stored too. In inches "1.5" becomes 2160 twips;
// the box itself is not reformatted while the user types.
void EnvelopeSetupWindow::BoxEdited(Box b, const QString& text) {
    Position(b) = ParsePosition(text, settings_.metric);
}

// `font` is one of the two fonts in settings_. It is replaced as a whole, and only when a choice
// was made and its name is short enough to be stored; otherwise the old font stays.
void EnvelopeSetupWindow::PickFont(EnvelopeFont& font) {
    if (!chooseFont) return;
    const std::optional<EnvelopeFont> chosen = chooseFont(this, font);
    if (chosen && AcceptFontName(chosen->name, prompter_)) font = *chosen;
}

// When saving fails the window stays open with the user's changes still in it.
void EnvelopeSetupWindow::Save() {
    if (SaveEnvelopeSettings(ini_, prompter_, settings_)) accept();
}

// The layout is read afresh on each run, so changes cancelled earlier do not come back. If the
// defaults had to be written and could not be, the window is not shown.
void EnvelopeSetupWindow::Run() {
    const std::optional<EnvelopeSettings> stored = LoadEnvelopeSettings(ini_, prompter_);
    if (!stored) return;
    Load(*stored);
    CentreWindow(this);
    exec();
}
