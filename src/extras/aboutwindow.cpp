/*
 * Builds the whole dialog in its constructor: a large title, the version, a two-column system
 * report and the buttons. The figures come from the SystemReport once, so they stay as they were
 * when the window was made. Colouring walks the child widgets and therefore comes after they are
 * all in place; the size is fitted before the window is centred. The context must outlive the
 * window, as the handler of "&More" keeps a reference to it.
 */
#include "extras/aboutwindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/appcontext.h"
#include "base/constants.h"
#include "extras/colourroles.h"
#include "extras/systemreport.h"
#include "platform/accessiblevalue.h"
#include "platform/windowplacement.h"

namespace {

QLabel* Centred(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

AboutWindow::AboutWindow(AppContext& ctx, const SystemReport& report, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Vokari"));
    auto* v = new QVBoxLayout(this);

    auto* title = new QHBoxLayout;
    auto* name = new QLabel(QStringLiteral("Vokari"), this);
    QFont script = name->font();
    script.setItalic(true);
    script.setBold(true);
    script.setPointSizeF(script.pointSizeF() * 2.5);
    name->setFont(script);
    // Equal stretches on both sides keep the name and its raised mark centred as one group.
    title->addStretch();
    title->addWidget(name);
    title->addWidget(new QLabel(QStringLiteral("(TM)"), this), 0, Qt::AlignTop);
    title->addStretch();
    v->addLayout(title);
    // Drops the first eight characters of the constant, so its prefix must keep that length; a
    // text of eight characters or fewer leaves the label empty.
    auto* version = Centred(kVersionText.mid(8), this);
    MarkValue(version, QStringLiteral("Version"));
    v->addWidget(version);
    v->addWidget(Centred(QStringLiteral("A Phone Dialer and Logger"), this));
    v->addWidget(Centred(QStringLiteral("and more .."), this));
    v->addSpacing(10);

    auto* columns = new QGridLayout;
    auto* left = new QLabel(report.modeText + u'\n' + QStringLiteral("Free Memory:") + u'\n' +
                                QStringLiteral("Math Co-processor:"),
                            this);
    auto* right = new QLabel(QString() + u'\n' + FreeMemoryText(report.freeBytes) + u'\n' +
                                 CoprocessorText(report.coprocessor),
                             this);
    // Read apart, the two columns would give the words without their
    // figures; each figure is read after the word it stands beside.
    MarkValue(left, QStringLiteral("System"));
    left->setAccessibleName(report.modeText);
    right->setAccessibleDescription(QStringLiteral("System figures"));
    right->setAccessibleName(QStringLiteral("Free Memory: ") + FreeMemoryText(report.freeBytes) +
                             QStringLiteral(", Math Co-processor: ") +
                             CoprocessorText(report.coprocessor));
    columns->addWidget(left, 0, 0);
    columns->addWidget(right, 0, 1);
    v->addLayout(columns);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton* more = buttons->addButton(QStringLiteral("&More"), QDialogButtonBox::ActionRole);
    // Set by hand so that the name read out has no "&" from the caption.
    ok->setAccessibleName(QStringLiteral("OK"));
    more->setAccessibleName(QStringLiteral("More"));
    ok->setDefault(true);
    more->setEnabled(static_cast<bool>(ctx.showHelp));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(more, &QPushButton::clicked, this, [this, &ctx] {
        // Tested again here because the button's state was fixed when the window was built, while
        // showHelp may have changed since.
        if (ctx.showHelp) ctx.showHelp(QStringLiteral("Other Programs"));
        activateWindow();
    });
    v->addWidget(buttons);
    ApplyColours(this, ctx.colours);
    adjustSize();
    CentreWindow(this);
}
