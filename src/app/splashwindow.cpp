/*
 * Builds the whole splash window in its constructor: a raised frame fills the window, and the
 * title row, the version and two text lines are stacked inside it. The version text is fixed once
 * the window is made, and showing, timing and closing it are left to the caller.
 */
#include "app/splashwindow.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SplashWindow::SplashWindow(const QString& version, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAccessibleName(QStringLiteral("Vokari"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(3);
    auto* outer = new QVBoxLayout(this);
    // Without margins the raised edge of the frame is also the edge of the borderless window.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* product = new QLabel(QStringLiteral("Vokari"), frame);
    QFont script(QStringLiteral("URW Chancery L"));
    // The hint guides Qt to another cursive face where the named font is not installed.
    script.setStyleHint(QFont::Cursive);
    script.setItalic(true);
    script.setPointSize(40);
    script.setBold(true);
    product->setFont(script);
    auto* tm = new QLabel(QStringLiteral("(TM)"), frame);
    tm->setAlignment(Qt::AlignTop);
    // The stretches on both sides keep the name and its mark together in the middle.
    auto* title = new QHBoxLayout;
    title->addStretch();
    title->addWidget(product);
    title->addWidget(tm);
    title->addStretch();

    auto* versionLabel = new QLabel(version, frame);
    versionLabel->setAccessibleName(QStringLiteral("Version"));
    versionLabel->setAlignment(Qt::AlignCenter);
    auto* line = new QLabel(QStringLiteral("A Phone Dialer and Logger"), frame);
    QFont big = line->font();
    // Relative to the label's own font: a default of 10 points gives 14.
    big.setPointSize(big.pointSize() + 4);
    line->setFont(big);
    line->setAlignment(Qt::AlignCenter);
    auto* more = new QLabel(QStringLiteral("and more .."), frame);
    more->setAlignment(Qt::AlignCenter);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(36, 24, 36, 24);
    inner->addLayout(title);
    inner->addWidget(versionLabel);
    inner->addSpacing(12);
    inner->addWidget(line);
    inner->addWidget(more);
}
