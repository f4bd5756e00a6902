#pragma once
// The "Vokari Colors" window: samples of the form, a 3-D panel and a 3-D
// button in the working colours, each chosen with the colour chooser.
#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

#include "extras/colourchoice.h"

class Panel3D;
class QLabel;
class QPushButton;

class ColoursWindow : public QDialog, public ColoursView {
    Q_OBJECT
public:
    ColoursWindow(AppContext& ctx, ColourState& state, QWidget* parent = nullptr);

    // Centres the window and shows the samples (see ColourChoice::Open).
    void Prepare();
    // Prepares and shows the window modally; true on "OK".
    bool Open();

    ColourChoice& choice() { return choice_; }
    // Recolours the main window after "OK".
    void SetApplyColours(std::function<void()> apply) { choice_.applyColours = std::move(apply); }

    // The chooser; tests put their own in its place.
    std::function<std::optional<QColor>(QWidget*, const QColor&)> chooser;

    std::optional<qint32> ChooseColour(qint32 initial) override;
    void PaintSamples(const ColourScheme& working) override;

    QLabel* formLabel() const { return formLabel_; }
    QLabel* panelLabel() const { return panelLabel_; }
    Panel3D* panel() const { return panel_; }
    QLabel* panelText() const { return panelText_; }
    QPushButton* buttonsSample() const { return buttons_; }
    QPushButton* formBackButton() const { return formBack_; }
    QPushButton* formForeButton() const { return formFore_; }
    QPushButton* panelBackButton() const { return panelBack_; }
    QPushButton* panelForeButton() const { return panelFore_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColourChoice choice_;
    QLabel* formLabel_ = nullptr;
    QLabel* panelLabel_ = nullptr;
    Panel3D* panel_ = nullptr;
    QLabel* panelText_ = nullptr;
    QPushButton* buttons_ = nullptr;
    QPushButton* formBack_ = nullptr;
    QPushButton* formFore_ = nullptr;
    QPushButton* panelBack_ = nullptr;
    QPushButton* panelFore_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};
