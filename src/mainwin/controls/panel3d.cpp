/*
 * A bevelled label that reports clicks and can be made to act as a button. Mouse, keyboard and
 * screen reader all end in the same Clicked signal, so a window connects just once. SetActivatable
 * switches on the keyboard and screen-reader part; mouse clicks are reported either way. The
 * accessible name follows the caption, or, once a value role is set, is built from role and
 * caption together.
 */
#include "mainwin/controls/panel3d.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "mainwin/controls/colours.h"
#include "platform/accessiblevalue.h"

namespace {

// SetCaption recognises its own earlier names by comparing with this result, so names made from
// captions must come from here.
QString WithoutAccessKey(const QString& caption) {
    return CaptionValueName(QString(), caption);
}

// An activatable panel reads as a button with a press action.
class ActivatablePanelAccessible : public QAccessibleWidget {
public:
    explicit ActivatablePanelAccessible(Panel3D* panel)
        : QAccessibleWidget(panel, QAccessible::Button) {}

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& action) override {
        if (action == QAccessibleActionInterface::pressAction())
            emit static_cast<Panel3D*>(widget())->Clicked();
    }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        // A name set on the panel wins; the caption stands in only when there is none.
        if (t == QAccessible::Name && own.isEmpty())
            return WithoutAccessKey(static_cast<Panel3D*>(widget())->Caption());
        return own;
    }
};

// Returning null lets Qt go on to its other factories and the base classes, so a panel that isn't
// activatable is read as an ordinary label.
QAccessibleInterface* PanelAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("Panel3D")) return nullptr;
    auto* panel = qobject_cast<Panel3D*>(object);
    if (!panel || !panel->Activatable()) return nullptr;
    return new ActivatablePanelAccessible(panel);
}

}  // namespace

Panel3D::Panel3D(const QString& caption, QWidget* parent, Bevel bevel) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setLineWidth(2);
    SetBevel(bevel);
    SetCaption(caption);
}

void Panel3D::SetCaption(const QString& caption) {
    // With a role, the caption is a value, and the name is rebuilt even when the text is
    // unchanged.
    if (!role_.isEmpty()) {
        if (caption != text()) setText(caption);
        SetValueName(this, role_, caption);
        return;
    }
    const QString name = accessibleName();
    // The name follows the caption only while it is empty or still the old caption's, so a name
    // given by the window survives. The check must precede setText, because text() has to return
    // the old caption here.
    if (name.isEmpty() || name == WithoutAccessKey(text())) {
        setAccessibleName(WithoutAccessKey(caption));
    }
    setText(caption);
}

// The role is stored for later captions, and the current text is named at once. From then on
// SetCaption takes the value path.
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

// The leading :: selects the free function; the member of the same name would hide it.
void Panel3D::SetBackColour(const QColor& colour) {
    ::SetBackColour(this, colour);
}

void Panel3D::SetForeColour(const QColor& colour) {
    ::SetForeColour(this, colour);
}

void Panel3D::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Panel3D::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the panel cancels the click too.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit Clicked();
}

// Qt's default double-click handling calls mousePressEvent, which sets pressed_ again. A left
// double click on the panel therefore gives Clicked, DoubleClicked, then Clicked at the last
// release.
void Panel3D::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

void Panel3D::SetActivatable(bool on) {
    // Factories serve the whole process, so the static installs this one once, however many panels
    // there are.
    static const bool installed = [] {
        QAccessible::installFactory(PanelAccessibleFactory);
        return true;
    }();
    (void)installed;
    if (on == activatable_) return;
    // Must change before the old view is dropped, as the factory reads it when making the new one.
    activatable_ = on;
    // A screen reader's view made while the panel was of the other kind
    // (a name set while accessibility is active makes one) is dropped, so
    // the next question makes the right one.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void Panel3D::keyPressEvent(QKeyEvent* event) {
    if (activatable_ && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter)) {
        emit Clicked();
        // Returning without the base handler keeps the key from going on to the parent, where
        // Return could press a dialog's default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

void Panel3D::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The focus frame is drawn after the label so that it lies on top, one pixel inside the bevel.
    if (!activatable_ || !hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
