/*
 * Walks a window's widget tree from the top down, finds a role for each widget it reaches and sets
 * the scheme's colours for that role. Whether a panel lies above is handed down the walk, because
 * labels, check boxes and the like then keep the panel's colours instead of taking the form's. The
 * walk does not enter composite controls, widgets with the role None or child windows. Two
 * conversions translate between the scheme's Windows numbers and QColor.
 */
#include "extras/colourroles.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

#include "mainwin/controls/colours.h"

namespace {

// Inherit and None both set no colours, but the walk goes on into the children of an Inherit
// widget and stops at None.
enum class Role { Form, Panel, Button, Inherit, None };

// The main window's keypad keys, by the names it gives them.
bool IsKeypadKey(const QPushButton* button) {
    static const QStringList keys = {
        QStringLiteral("0"),   QStringLiteral("1"),    QStringLiteral("2"),
        QStringLiteral("3"),   QStringLiteral("4"),    QStringLiteral("5"),
        QStringLiteral("6"),   QStringLiteral("7"),    QStringLiteral("8"),
        QStringLiteral("9"),   QStringLiteral("*"),    QStringLiteral("#"),
        QStringLiteral("CLR"), QStringLiteral("Dial"), QStringLiteral("Start/Stop"),
        QStringLiteral("Done")};
    // Both tests are needed: a "Done" button in a dialog has a keypad name, but its window is no
    // QMainWindow. A key whose accessible name changes drops out of the list and gets form
    // colours.
    return qobject_cast<const QMainWindow*>(button->window()) != nullptr &&
           keys.contains(button->accessibleName());
}

bool InSpeedDialPanel(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr && !w->isWindow();
         w = w->parentWidget()) {
        // Matches the class name as text, so renaming the class would make this fail without a
        // compile error.
        if (w->inherits("SpeedDialPanel")) return true;
    }
    return false;
}

bool IsPanel(const QWidget* w) {
    return w->inherits("Panel3D") || w->inherits("SpeedDialPanel");
}

// The order decides: a role named by the property wins over the widget's type, and the types are
// tried only without one.
Role RoleOf(const QWidget* w, bool insidePanel) {
    const QVariant named = w->property(kColourRoleProperty);
    if (named.isValid()) {
        const QString role = named.toString();
        if (role == u"form") return Role::Form;
        if (role == u"panel") return Role::Panel;
        if (role == u"button") return Role::Button;
        // Any other text, not just "none", ends here and leaves the widget and all it holds alone.
        return Role::None;
    }
    if (IsPanel(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w)) {
        return Role::Panel;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (IsKeypadKey(button) || InSpeedDialPanel(button)) return Role::Button;
        // Also for a plain button on a panel: unlike labels, it does not follow insidePanel.
        return Role::Form;
    }
    // Labels on a panel take the panel's colours from it.
    if (qobject_cast<const QLabel*>(w)) return insidePanel ? Role::Inherit : Role::Form;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
        qobject_cast<const QGroupBox*>(w)) {
        return insidePanel ? Role::Inherit : Role::Form;
    }
    // Plain containers get no colours themselves, yet their children are still visited.
    return Role::Inherit;
}

// Composite controls colour their inner parts through their own palette.
bool HoldsControls(const QWidget* w) {
    return !(qobject_cast<const QComboBox*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
             qobject_cast<const QAbstractItemView*>(w) ||
             qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
             qobject_cast<const QPlainTextEdit*>(w));
}

void Colour(QWidget* widget, const ColourScheme& scheme, bool insidePanel) {
    const Role role = RoleOf(widget, insidePanel);
    switch (role) {
        case Role::Form:
            SetColours(widget, ColourOf(scheme[ColourPart::FormBack]),
                       ColourOf(scheme[ColourPart::FormFore]));
            break;
        case Role::Panel:
            SetColours(widget, ColourOf(scheme[ColourPart::PanelBack]),
                       ColourOf(scheme[ColourPart::PanelFore]));
            break;
        case Role::Button:
            // Only the text colour is set; the scheme's button part has no background here.
            SetForeColour(widget, ColourOf(scheme[ColourPart::ButtonFore]));
            break;
        case Role::Inherit:
        case Role::None:
            break;
    }
    if (role == Role::None || !HoldsControls(widget)) return;
    // Once true it stays true further down, so a label in a plain frame on a panel still inherits.
    const bool panel = insidePanel || role == Role::Panel;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Other windows (dialogs parented here) colour themselves.
        if (!child->isWindow()) Colour(child, scheme, panel);
    }
}

}  // namespace

QColor ColourOf(qint32 windowsRgb) {
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The unsigned cast keeps
    // the bits of a negative number for the masks.
    const auto v = static_cast<quint32>(windowsRgb);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

qint32 WindowsRgbOf(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // The reverse order: red 0, green 128, blue 255 gives 0x00FF8000. Alpha is dropped and the
    // high byte is 0.
    return static_cast<qint32>(static_cast<quint32>(rgb.red()) |
                               (static_cast<quint32>(rgb.green()) << 8) |
                               (static_cast<quint32>(rgb.blue()) << 16));
}

void ApplyColourScheme(QWidget* window, const ColourScheme& scheme) {
    if (window == nullptr) return;
    // The window itself takes the form colours without being asked for a role, so a role property
    // on it has no effect here.
    SetColours(window, ColourOf(scheme[ColourPart::FormBack]),
               ColourOf(scheme[ColourPart::FormFore]));
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) Colour(child, scheme, false);
    }
}

void ApplyColours(QWidget* window, const ColourState& state) {
    // With custom colours off nothing is reset: colours applied earlier stay on the window.
    if (state.CustomColours) ApplyColourScheme(window, state.scheme);
}
