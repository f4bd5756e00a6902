#pragma once
// The "Manual Call Logging" window: where a call without a chosen entry, or
// timed by hand, gets its name, number, target log and job-code request.
#include <QDialog>
#include <array>
#include <functional>

#include "dialer/manuallog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ManualLogWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManualLogWindow(QWidget* parent = nullptr);

    void Fill(const ManualLogSetup& setup);
    ManualLogChoice Choice() const;
    // Asked by "OK"; false keeps the window open.
    void SetAcceptHandler(std::function<bool(const ManualLogChoice&)> handler) {
        accept_ = std::move(handler);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SourceChosen(int source);
    void EnableTyping(bool on);
    void Ok();

    std::function<bool(const ManualLogChoice&)> accept_;
    bool booksPickEntries_ = true;
    QString mainName_;
    QString mainNumber_;
    QButtonGroup* sources_ = nullptr;
    QButtonGroup* targets_ = nullptr;
    std::array<QRadioButton*, 5> sourceOptions_{};
    std::array<QRadioButton*, 4> targetOptions_{};
    QLineEdit* name_ = nullptr;
    QLineEdit* number_ = nullptr;
    QCheckBox* jobCode_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* doNotLog_ = nullptr;
};

// The call log's view: a fresh window over `parent` for each call.
class WindowManualLogView : public ManualLogView {
public:
    explicit WindowManualLogView(QWidget* parent) : parent_(parent) {}
    std::optional<ManualLogChoice> Run(
        const ManualLogSetup& setup,
        const std::function<bool(const ManualLogChoice&)>& accept) override;

private:
    QWidget* parent_;
};
