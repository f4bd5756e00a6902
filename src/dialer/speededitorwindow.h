#pragma once
// The speed-dialer editor window: twelve rows of name, number, log book and
// job-code box for one dialer, with "&OK", "&Cancel", "Clear All", "Help"
// and "Sort".
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "dialer/speededitor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class SpeedEditorWindow : public QDialog {
    Q_OBJECT
public:
    // Opens over `anchor` (the main window).
    SpeedEditorWindow(SpeedEditor& editor, QWidget* anchor);

    void Fill(const SpeedRows& rows);
    SpeedRows Rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        QLineEdit* name = nullptr;
        QLineEdit* number = nullptr;
        QLineEdit* log = nullptr;
        QCheckBox* job = nullptr;
    };

    void Place();
    void FocusAfter(QWidget* widget);
    void Entered(QLineEdit* field);
    bool IsLogField(const QLineEdit* field) const;
    bool LogKey(QLineEdit* field, class QKeyEvent* key);
    void ClearAll();

    SpeedEditor& editor_;
    QWidget* anchor_;
    std::array<RowWidgets, kSpeedDialerSize> rows_{};
    std::vector<QWidget*> enterOrder_;
    QPushButton* ok_ = nullptr;
};

// The editor's view: a fresh window over `anchor` for each opening.
class WindowSpeedEditorView : public SpeedEditorView {
public:
    explicit WindowSpeedEditorView(QWidget* anchor);
    ~WindowSpeedEditorView() override;
    void Fill(const SpeedRows& rows, SpeedEditor& editor) override;
    void Exec() override;

private:
    QWidget* anchor_;
    std::unique_ptr<SpeedEditorWindow> window_;
};
