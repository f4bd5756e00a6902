#pragma once
// The "Vokari Colors" window's logic: working colours picked part by part with
// the colour chooser, taken over as the scheme on "OK".
#include <functional>
#include <optional>

#include "base/colourscheme.h"

struct AppContext;

// What the logic needs of the window.
struct ColoursView {
    virtual ~ColoursView() = default;
    // The colour chooser preset to `initial`; nothing when it was cancelled.
    virtual std::optional<qint32> ChooseColour(qint32 initial) = 0;
    // Paints the samples with the working colours.
    virtual void PaintSamples(const ColourScheme& working) = 0;
};

class ColourChoice {
public:
    ColourChoice(AppContext& ctx, ColourState& state, ColoursView& view);

    // Copies the scheme into the working colours and paints the samples when
    // custom colours are on. On a system too old for the chooser it says so
    // and leaves the samples unpainted.
    void Open();
    // A sample or a "Bkgnd"/"Foregnd"/"Buttons" button: the chooser for `part`.
    void Choose(ColourPart part);
    // "OK": the working colours become the scheme, custom colours go on, the
    // scheme is saved and `applyColours` recolours the main window.
    void Confirm();
    // "Help"; unavailable while the help viewer is not there.
    void Help();
    bool HelpAvailable() const;

    const ColourScheme& working() const { return working_; }

    std::function<void()> applyColours;

private:
    AppContext& ctx_;
    ColourState& state_;
    ColoursView& view_;
    ColourScheme working_;
};
