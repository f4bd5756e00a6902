#pragma once
// The "Job Code Data" window: one text box for a new job code and "&More",
// "&Done", "&Cancel", "&Help". It hands each button to the JobCodeEntry it is
// shown with.
#include <QDialog>

#include "books/jobcodes.h"

struct AppContext;
class QLineEdit;
class QPushButton;

class JobCodeWindow : public QDialog, public JobCodeDataView {
    Q_OBJECT
public:
    // Placed against `parent` (the main window); "&Help" needs ctx.showHelp.
    explicit JobCodeWindow(AppContext& ctx, QWidget* parent = nullptr);

    void Run(JobCodeEntry& entry) override;

    QLineEdit* textBox() const { return text_; }
    QPushButton* moreButton() const { return more_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void More();
    void Done();

    AppContext& ctx_;
    JobCodeEntry* entry_ = nullptr;
    QLineEdit* text_;
    QPushButton* more_;
    QPushButton* done_;
    QPushButton* cancel_;
    QPushButton* help_;
};
