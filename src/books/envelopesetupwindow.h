#pragma once
// The "Envelope Setup" window: the two address positions in inches or
// centimetres, their fonts, "Print Return Addr" and "metric". The save button
// writes all of [Envelope]; "Cancel" leaves it as it was.
#include <QDialog>
#include <array>
#include <functional>

#include "books/envelopesettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ProfileFile;
class Prompter;

class EnvelopeSetupWindow : public QDialog {
    Q_OBJECT
public:
    // `help` opens the help topic; without it "Help" is disabled.
    EnvelopeSetupWindow(ProfileFile& ini, Prompter& prompter, std::function<void()> help,
                        QWidget* parent = nullptr);

    // Loads [Envelope] (writing the defaults when it is missing) and shows
    // the window modally.
    void Run();
    // Fills the window from `settings` without showing it.
    void Load(const EnvelopeSettings& settings);
    // What the window holds now.
    const EnvelopeSettings& settings() const { return settings_; }
    // The font buttons open this chooser; tests replace it.
    std::function<std::optional<EnvelopeFont>(QWidget*, const EnvelopeFont&)> chooseFont;

    enum Box { kAddrX, kAddrY, kRtnX, kRtnY };
    QLineEdit* box(Box b) const { return boxes_[b]; }
    QLabel* unitLabel(Box b) const { return units_[b]; }
    QCheckBox* printReturnBox() const { return printReturn_; }
    QCheckBox* metricBox() const { return metric_; }
    QPushButton* addrFontButton() const { return addrFont_; }
    QPushButton* rtnFontButton() const { return rtnFont_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

private:
    void ShowPositions();
    void BoxEdited(Box b, const QString& text);
    void PickFont(EnvelopeFont& font);
    void Save();
    double& Position(Box b);

    ProfileFile& ini_;
    Prompter& prompter_;
    EnvelopeSettings settings_;
    std::array<QLineEdit*, 4> boxes_{};
    std::array<QLabel*, 4> units_{};
    QCheckBox* printReturn_;
    QCheckBox* metric_;
    QPushButton* addrFont_;
    QPushButton* rtnFont_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* help_;
    bool filling_ = false;
};
