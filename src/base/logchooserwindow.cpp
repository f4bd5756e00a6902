/*
 * Builds a modal window with two columns of radio buttons and turns the checked pair into a
 * TaskChoice. Array positions count from 0 while task and book numbers count from 1, so SetChoice
 * subtracts one and Choice adds it back. WindowTaskChooserView runs the whole exchange: it makes a
 * window, presets it, waits for the user and reads the buttons only after OK.
 */
#include "base/logchooserwindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/buttons.h"

namespace {

QRadioButton* Option(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    // The caption may carry a trailing space, as "View " does, which a screen reader's name should
    // not.
    b->setAccessibleName(caption.trimmed());
    b->setObjectName(objectName);
    return b;
}

QPushButton* Button(const QString& caption, QWidget* parent) {
    return ::MakeButton(caption, parent, caption);
}

}  // namespace

LogChooserWindow::LogChooserWindow(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;

    // The box has no title, so its accessible name is the only thing that tells what the column is
    // about.
    auto* taskFrame = new QGroupBox(this);
    taskFrame->setAccessibleName(QStringLiteral("Task"));
    auto* taskColumn = new QVBoxLayout(taskFrame);
    auto* taskGroup = new QButtonGroup(this);
    const std::array<QString, 2> taskCaptions = {QStringLiteral("View "), QStringLiteral("Print")};
    for (int i = 0; i < 2; ++i) {
        tasks_[i] = Option(taskCaptions[i], QStringLiteral("task%1").arg(i + 1), taskFrame);
        taskGroup->addButton(tasks_[i], i + 1);
        taskColumn->addWidget(tasks_[i]);
    }
    taskColumn->addStretch();
    groups->addWidget(taskFrame);

    auto* bookFrame = new QGroupBox(this);
    bookFrame->setAccessibleName(QStringLiteral("Book"));
    auto* bookColumn = new QVBoxLayout(bookFrame);
    auto* bookGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        books_[i] = Option(QStringLiteral("Book %1").arg(i + 1),
                           QStringLiteral("book%1").arg(i + 1), bookFrame);
        bookGroup->addButton(books_[i], i + 1);
        bookColumn->addWidget(books_[i]);
    }
    groups->addWidget(bookFrame);
    v->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    auto* ok = Button(QStringLiteral("OK"), this);
    auto* cancel = Button(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Gives each column a checked button even when the caller sets no choice of its own.
    SetChoice({});
}

void LogChooserWindow::SetChoice(const TaskChoice& choice) {
    // Numbers out of range go to the nearest button instead of outside the array: task 0 checks
    // the first, book 9 the fourth. Checking one button unchecks the others of its group.
    tasks_[std::clamp(choice.task, 1, 2) - 1]->setChecked(true);
    books_[std::clamp(choice.book, 1, 4) - 1]->setChecked(true);
}

TaskChoice LogChooserWindow::Choice() const {
    TaskChoice c;
    for (int i = 0; i < 2; ++i)
        if (tasks_[i]->isChecked()) c.task = i + 1;
    for (int i = 0; i < 4; ++i)
        if (books_[i]->isChecked()) c.book = i + 1;
    return c;
}

std::optional<TaskChoice> WindowTaskChooserView::Choose(const QString& caption,
                                                        const TaskChoice& preset) {
    // The window lives on the stack, so its buttons must be read before this function returns.
    LogChooserWindow window(caption, parent_);
    window.SetChoice(preset);
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.Choice();
}
