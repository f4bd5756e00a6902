#pragma once
// The "View/Print Logs" window (also "View/Print Addr Books"): View or Print,
// Book 1 to Book 4, OK and Cancel.
#include <QDialog>
#include <array>

#include "base/taskchooser.h"

class QRadioButton;

class LogChooserWindow : public QDialog {
    Q_OBJECT
public:
    explicit LogChooserWindow(const QString& caption, QWidget* parent = nullptr);

    void SetChoice(const TaskChoice& choice);
    TaskChoice Choice() const;

private:
    std::array<QRadioButton*, 2> tasks_{};
    std::array<QRadioButton*, 4> books_{};
};

// The chooser's view: a fresh window over `parent` each time.
class WindowTaskChooserView : public TaskChooserView {
public:
    explicit WindowTaskChooserView(QWidget* parent) : parent_(parent) {}
    std::optional<TaskChoice> Choose(const QString& caption, const TaskChoice& preset) override;

private:
    QWidget* parent_;
};
