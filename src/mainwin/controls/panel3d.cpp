#include "mainwin/controls/panel3d.h"

#include <QMouseEvent>

#include "mainwin/controls/colours.h"
#include "platform/accessiblevalue.h"

namespace {

QString WithoutAccessKey(QString caption) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.trimmed();
}

}  // namespace

Panel3D::Panel3D(const QString& caption, QWidget* parent, Bevel bevel) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setLineWidth(2);
    SetBevel(bevel);
    SetCaption(caption);
}

void Panel3D::SetCaption(const QString& caption) {
    if (!role_.isEmpty()) {
        if (caption != text()) setText(caption);
        SetValueName(this, role_, caption);
        return;
    }
    const QString name = accessibleName();
    if (name.isEmpty() || name == WithoutAccessKey(text())) {
        setAccessibleName(WithoutAccessKey(caption));
    }
    setText(caption);
}

void Panel3D::SetValueRole(const QString& role) {
    role_ = role;
    setAccessibleDescription(role);
    SetValueName(this, role_, text());
}

void Panel3D::SetBevel(Bevel bevel) {
    bevel_ = bevel;
    switch (bevel) {
        case Bevel::kSunken:
            setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case Bevel::kRaised:
            setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
        case Bevel::kFlat:
            setFrameStyle(QFrame::NoFrame);
            break;
    }
}

QColor Panel3D::BackColour() const {
    return palette().color(QPalette::Window);
}

QColor Panel3D::ForeColour() const {
    return palette().color(QPalette::WindowText);
}

void Panel3D::SetBackColour(const QColor& colour) {
    ::SetBackColour(this, colour);
}

void Panel3D::SetForeColour(const QColor& colour) {
    ::SetForeColour(this, colour);
}

void Panel3D::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Panel3D::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit Clicked();
}

void Panel3D::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}
