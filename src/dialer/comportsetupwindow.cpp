/*
 * Shows the port, dialing, modem and SIP choices and hands them on as one ComPortChoice. The
 * constructor builds the controls and then fills them from the current settings; "&Set" gathers
 * them again with Choice and lets ApplyComPortChoice check and store them. The window closes only
 * when that succeeds. The SIP password takes its own path: it is not part of the choice, is never
 * filled in from storage, and goes to the handler given to SetPasswordKeeper.
 */
#include "dialer/comportsetupwindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "dialer/baresipprotocol.h"
#include "platform/windowplacement.h"

namespace {

// The caption carries the "&" of the shortcut key, so the accessible name is given apart, without
// it.
QRadioButton* Option(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setAccessibleName(name);
    return b;
}

// A box with a hard limit: Qt drops what exceeds maxLength without a message, unlike the text
// boxes made in the constructor, which tell the user.
QLineEdit* Box(const QString& name, int width, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAccessibleName(name);
    e->setMaxLength(width);
    return e;
}

}  // namespace

ComPortSetupWindow::ComPortSetupWindow(AppContext& ctx, QWidget* anchor)
    : QDialog(anchor), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Com Port Setup"));
    auto* v = new QVBoxLayout(this);

    auto* options = new QHBoxLayout;
    auto* portFrame = new QGroupBox(QStringLiteral("ComPort:"), this);
    auto* portRow = new QHBoxLayout(portFrame);
    // One group for the four ports, SIP and No Modem, so choosing one clears the others. Choice
    // therefore reports portDigit 0 when SIP or No Modem is set.
    auto* portGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        ports_[i] =
            Option(QStringLiteral("&%1").arg(i + 1), QStringLiteral("COM%1").arg(i + 1), portFrame);
        portGroup->addButton(ports_[i]);
        portRow->addWidget(ports_[i]);
    }
    // A SIP account through baresip, in the place of a modem.
    sip_ = Option(QStringLiteral("S&IP:"), QStringLiteral("SIP"), portFrame);
    portGroup->addButton(sip_);
    portRow->addWidget(sip_);
    noModem_ = Option(QStringLiteral("&No Modem"), QStringLiteral("No Modem"), portFrame);
    portGroup->addButton(noModem_);
    portRow->addWidget(noModem_);
    options->addWidget(portFrame);

    auto* modeFrame = new QGroupBox(this);
    modeFrame->setAccessibleName(QStringLiteral("Dialing"));
    auto* modeRow = new QHBoxLayout(modeFrame);
    // These two have no button group; radio buttons with the same parent exclude each other, so
    // both must stay children of modeFrame.
    tone_ = Option(QStringLiteral("&Tone"), QStringLiteral("Tone"), modeFrame);
    pulse_ = Option(QStringLiteral("&Pulse"), QStringLiteral("Pulse"), modeFrame);
    modeRow->addWidget(tone_);
    modeRow->addWidget(pulse_);
    options->addWidget(modeFrame);
    v->addLayout(options);

    auto* form = new QFormLayout;
    // The text boxes take no more than their record fields hold: a longer
    // text, typed or pasted, is cut with the field-length message.
    auto text = [this](const QString& name, int width) {
        auto* e = new QLineEdit(this);
        e->setAccessibleName(name);
        e->setToolTip(QStringLiteral("At most %1 characters").arg(width));
        // No maxLength is set here, since Qt would then cut the text before the check could see
        // that it was too long. setText does not raise textEdited, so the correction does not call
        // this again.
        connect(e, &QLineEdit::textEdited, this, [this, e, width](const QString& typed) {
            if (const std::optional<QString> cut = CheckComPortText(typed, width, ctx_.prompter))
                e->setText(*cut);
        });
        return e;
    };
    preModem_ = text(QStringLiteral("Pre-Modem Setup String"), BookRecord::kPhoneNumberWidth);
    postModem_ = text(QStringLiteral("Post-Modem Setup String"), BookRecord::kAddr1Width);
    prefix_ = text(QStringLiteral("Prefix"), BookRecord::kCityWidth);
    form->addRow(QStringLiteral("Pre-Modem Setup String"), preModem_);
    form->addRow(QStringLiteral("Post-Modem Setup String"), postModem_);
    form->addRow(QStringLiteral("Prefix"), prefix_);
    auto* volumes = new QHBoxLayout;
    volumeLo_ = Box(QStringLiteral("Lo"), 2, this);
    volumeHi_ = Box(QStringLiteral("Hi Redial Vol"), 2, this);
    for (QLineEdit* e : {volumeLo_, volumeHi_}) {
        // The validator limits typing to 0..99 but lets the box be left empty; an empty volume is
        // then stored as 0.
        e->setValidator(new QIntValidator(0, 99, e));
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    }
    volumes->addWidget(volumeLo_);
    auto* lo = new QLabel(QStringLiteral("Lo"), this);
    lo->setBuddy(volumeLo_);
    volumes->addWidget(lo);
    volumes->addSpacing(12);
    volumes->addWidget(volumeHi_);
    auto* hi = new QLabel(QStringLiteral("Hi   Redial Vol"), this);
    hi->setBuddy(volumeHi_);
    volumes->addWidget(hi);
    volumes->addStretch();
    form->addRow(QString(), volumes);
    v->addLayout(form);

    auto* sipFrame = new QGroupBox(QStringLiteral("SIP Account"), this);
    auto* sipForm = new QFormLayout(sipFrame);
    auto sipRow = [sipFrame, sipForm](const QString& caption, const QString& name, QWidget* field) {
        field->setAccessibleName(name);
        auto* label = new QLabel(caption, sipFrame);
        // The buddy makes the "&" key of the label move the focus to the field, which has no
        // caption of its own.
        label->setBuddy(field);
        sipForm->addRow(label, field);
    };
    sipAccount_ = new QLineEdit(sipFrame);
    sipAccount_->setPlaceholderText(QStringLiteral("sip:alice@pbx.example.org"));
    sipRow(QStringLiteral("&Account"), QStringLiteral("SIP account"), sipAccount_);
    sipDomain_ = new QLineEdit(sipFrame);
    sipDomain_->setPlaceholderText(QStringLiteral("the account's"));
    sipRow(QStringLiteral("Do&main"), QStringLiteral("SIP domain"), sipDomain_);
    sipTransport_ = new QComboBox(sipFrame);
    // The order matters: index 0 stands for the default, which Fill falls back to and Choice
    // returns as an empty text. A new transport belongs after "udp".
    sipTransport_->addItems({QStringLiteral("udp"), QStringLiteral("tcp"), QStringLiteral("tls")});
    sipRow(QStringLiteral("T&ransport"), QStringLiteral("SIP transport"), sipTransport_);
    sipPassword_ = new QLineEdit(sipFrame);
    sipPassword_->setEchoMode(QLineEdit::Password);
    sipPassword_->setMaxLength(kMaxSipPassword);
    // The placeholder tells what an empty box means: Set passes no password on, and the one kept
    // before stays.
    sipPassword_->setPlaceholderText(QStringLiteral("unchanged"));
    // Stays disabled until SetPasswordKeeper supplies a handler, as without one a typed password
    // would go nowhere.
    sipPassword_->setEnabled(false);
    sipRow(QStringLiteral("Pass&word"), QStringLiteral("SIP password"), sipPassword_);
    v->addWidget(sipFrame);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* set = buttons->addButton(QStringLiteral("&Set"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    set->setAccessibleName(QStringLiteral("Set"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    help->setAccessibleName(QStringLiteral("Help"));
    set->setDefault(true);
    help->setEnabled(static_cast<bool>(ctx_.showHelp));
    connect(set, &QPushButton::clicked, this, &ComPortSetupWindow::Set);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("Com Port Setup"));
    });
    v->addWidget(buttons);

    // Needs all the controls above to exist, and comes before adjustSize and the placing, which
    // work on the finished window.
    Fill(CurrentComPortChoice(ctx_));
    adjustSize();
    PlaceAtTwips(this, anchor, 500, 240);
}

// Setting the buttons relies on their exclusive group: unchecking the one that is set has no
// effect there, and it gives way only when another is checked.
void ComPortSetupWindow::Fill(const ComPortChoice& c) {
    for (int i = 0; i < 4; ++i) ports_[i]->setChecked(c.portDigit == i + 1);
    sip_->setChecked(c.sip && !c.noModem);
    // Comes after the ports so that it wins: with COM2 stored and no modem wanted, COM2 is checked
    // first and No Modem then takes its place.
    if (c.noModem) noModem_->setChecked(true);
    sipAccount_->setText(c.sipAccount);
    sipDomain_->setText(c.sipDomain);
    // findText compares case-sensitively by default, hence the lower case: "TLS" finds index 2. An
    // empty or unknown transport gives -1 and shows as "udp".
    const int transport = sipTransport_->findText(c.sipTransport.toLower());
    sipTransport_->setCurrentIndex(transport < 0 ? 0 : transport);
    tone_->setChecked(c.tone);
    pulse_->setChecked(!c.tone);
    preModem_->setText(c.preModem);
    postModem_->setText(c.postModem);
    prefix_->setText(c.prefix);
    volumeLo_->setText(c.volumeLo);
    volumeHi_->setText(c.volumeHi);
}

// Reads the controls as they stand, without trimming or range checks; ApplyComPortChoice does
// those. With no port button set, portDigit stays 0.
ComPortChoice ComPortSetupWindow::Choice() const {
    ComPortChoice c;
    for (int i = 0; i < 4; ++i)
        if (ports_[i]->isChecked()) c.portDigit = i + 1;
    c.noModem = noModem_->isChecked();
    c.sip = sip_->isChecked();
    c.sipAccount = sipAccount_->text();
    c.sipDomain = sipDomain_->text();
    // "udp" goes back as an empty text, so a stored "udp" becomes empty at the next "&Set" with
    // SIP chosen.
    c.sipTransport = sipTransport_->currentIndex() == 0 ? QString() : sipTransport_->currentText();
    // Tone is the answer unless Pulse is set, which matches the default of ComPortChoice.
    c.tone = !pulse_->isChecked();
    c.preModem = preModem_->text();
    c.postModem = postModem_->text();
    c.prefix = prefix_->text();
    c.volumeLo = volumeLo_->text();
    c.volumeHi = volumeHi_->text();
    return c;
}

// An empty function is accepted too and disables the password box again.
void ComPortSetupWindow::SetPasswordKeeper(
    std::function<bool(const QString& account, const QString& password)> keep) {
    keepPassword_ = std::move(keep);
    sipPassword_->setEnabled(static_cast<bool>(keepPassword_));
}

// The settings are stored before the password is offered. If the keeper then refuses, the window
// stays open with the password still in its box for another try, while the settings are already
// saved: "&Cancel" after that does not take them back.
void ComPortSetupWindow::Set() {
    const ComPortChoice choice = Choice();
    if (!ApplyComPortChoice(ctx_, choice)) return;
    const QString password = sipPassword_->text();
    // A password counts only together with the SIP port. The account is trimmed as
    // ApplyComPortChoice trims it, so that the password is kept under the same name as the stored
    // account.
    if (choice.sip && !password.isEmpty() && keepPassword_ &&
        !keepPassword_(choice.sipAccount.trimmed(), password))
        return;
    // Emptied before closing, so the password does not linger in the box if the window object
    // lives on.
    sipPassword_->clear();
    accept();
}
