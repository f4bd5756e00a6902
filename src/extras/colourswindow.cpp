/*
 * Builds the colours window and serves as the view of the ColourChoice it owns. A click on a
 * sample or button asks choice_ to change one part; choice_ calls back into ChooseColour for the
 * new colour and PaintSamples to show it. Labels have no click signal, so their clicks are caught
 * in the event filter, and clicks on the bare background in mouseReleaseEvent. Prepare must run
 * before the window is used, as it loads the current scheme into choice_.
 */
#include "extras/colourswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "extras/colourroles.h"
#include "mainwin/controls/colourchooser.h"
#include "mainwin/controls/panel3d.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

// The separate name tells apart buttons that share a caption, such as "Form Bkgnd" and "Panel
// Bkgnd".
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    return ::MakeButton(caption, parent, name, false);
}

QLabel* Sample(const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setAccessibleName(caption);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

// The leading :: is needed because the member ChooseColour hides the free function. choice_ only
// stores the reference to this half-built window, so it makes no call before the samples exist.
ColoursWindow::ColoursWindow(AppContext& ctx, ColourState& state, QWidget* parent)
    : QDialog(parent), chooser(::ChooseColour), choice_(ctx, state, *this) {
    setWindowTitle(QStringLiteral("Vokari Colors"));
    setAccessibleName(QStringLiteral("Vokari Colors"));
    auto* v = new QVBoxLayout(this);

    auto* samples = new QGridLayout;
    formLabel_ = Sample(QStringLiteral("Form"), this);
    panelLabel_ = Sample(QStringLiteral("Panel"), this);
    formBack_ = Button(QStringLiteral("Bkgnd"), QStringLiteral("Form Bkgnd"), this);
    formFore_ = Button(QStringLiteral("Foregnd"), QStringLiteral("Form Foregnd"), this);
    panelBack_ = Button(QStringLiteral("Bkgnd"), QStringLiteral("Panel Bkgnd"), this);
    panelFore_ = Button(QStringLiteral("Foregnd"), QStringLiteral("Panel Foregnd"), this);
    samples->addWidget(formLabel_, 0, 0, 1, 2);
    samples->addWidget(panelLabel_, 0, 2, 1, 2);
    samples->addWidget(formBack_, 1, 0);
    samples->addWidget(formFore_, 1, 1);
    samples->addWidget(panelBack_, 1, 2);
    samples->addWidget(panelFore_, 1, 3);
    v->addLayout(samples);

    auto* row = new QHBoxLayout;
    panel_ = new Panel3D(QString(), this, Panel3D::Bevel::kRaised);
    panel_->setAccessibleName(QStringLiteral("Panel sample"));
    panel_->setMinimumSize(160, 60);
    auto* inPanel = new QVBoxLayout(panel_);
    panelText_ = Sample(QStringLiteral("Panel Text"), panel_);
    inPanel->addWidget(panelText_, 0, Qt::AlignCenter);
    buttons_ = Button(QStringLiteral("Buttons"), QStringLiteral("Buttons"), this);
    // Without this the sample would count as a plain button and show form colours, as it is
    // neither in a main window nor in a speed-dial panel.
    buttons_->setProperty(kColourRoleProperty, QStringLiteral("button"));
    buttons_->setMinimumHeight(40);
    row->addWidget(panel_, 1);
    row->addWidget(buttons_);
    v->addLayout(row);

    auto* keys = new QHBoxLayout;
    ok_ = Button(QStringLiteral("OK"), QStringLiteral("OK"), this);
    cancel_ = Button(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
    help_ = Button(QStringLiteral("Help"), QStringLiteral("Help"), this);
    ok_->setDefault(true);
    keys->addWidget(ok_);
    keys->addWidget(cancel_);
    keys->addWidget(help_);
    v->addLayout(keys);

    for (QLabel* l : {formLabel_, panelLabel_, panelText_}) l->installEventFilter(this);
    connect(panel_, &Panel3D::Clicked, this, [this] { choice_.Choose(ColourPart::PanelBack); });
    connect(formBack_, &QPushButton::clicked, this,
            [this] { choice_.Choose(ColourPart::FormBack); });
    connect(formFore_, &QPushButton::clicked, this,
            [this] { choice_.Choose(ColourPart::FormFore); });
    connect(panelBack_, &QPushButton::clicked, this,
            [this] { choice_.Choose(ColourPart::PanelBack); });
    connect(panelFore_, &QPushButton::clicked, this,
            [this] { choice_.Choose(ColourPart::PanelFore); });
    connect(buttons_, &QPushButton::clicked, this,
            [this] { choice_.Choose(ColourPart::ButtonFore); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Confirm comes first so that the scheme is already taken over when exec returns.
        choice_.Confirm();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        choice_.Help();
        activateWindow();
    });
}

void ColoursWindow::Prepare() {
    // Checked at each opening, since help may have become available after the window was built.
    help_->setEnabled(choice_.HelpAvailable());
    adjustSize();
    CentreWindow(this);
    choice_.Open();
}

bool ColoursWindow::Open() {
    Prepare();
    return exec() == QDialog::Accepted;
}

std::optional<qint32> ColoursWindow::ChooseColour(qint32 initial) {
    const std::optional<QColor> chosen = chooser(this, ColourOf(initial));
    // No answer and an invalid colour both count as cancelled, so the working colour stays.
    if (!chosen || !chosen->isValid()) return std::nullopt;
    return WindowsRgbOf(*chosen);
}

void ColoursWindow::PaintSamples(const ColourScheme& working) {
    // Paints regardless of the custom colours switch, which is still off while a first scheme is
    // being picked. The whole window changes, so its background serves as the form sample.
    ApplyColourScheme(this, working);
}

bool ColoursWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The "Panel" caption lies on the form, not on the panel, so it shows and changes the
        // form's text colour as well.
        if (watched == formLabel_ || watched == panelLabel_) {
            choice_.Choose(ColourPart::FormFore);
            // Stops the release here; passed on, it could reach the window as well.
            return true;
        }
        if (watched == panelText_) {
            choice_.Choose(ColourPart::PanelFore);
            return true;
        }
    }
    // The panel must not take a press on its text as its own click.
    if (event->type() == QEvent::MouseButtonPress && watched == panelText_) return true;
    return QDialog::eventFilter(watched, event);
}

void ColoursWindow::mouseReleaseEvent(QMouseEvent* event) {
    QDialog::mouseReleaseEvent(event);
    // Releases that the samples let through arrive here too: only the window's
    // own background counts.
    const QPoint at = event->position().toPoint();
    // Qt sends the release to the widget that was pressed even when the pointer has left it. A
    // press on the background that ends outside the window or over a button therefore chooses
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(at) && childAt(at) == nullptr) {
        choice_.Choose(ColourPart::FormBack);
    }
}
