#pragma once
// The colour scheme of the windows: five colours kept in Vokari.ini,
// [VokaColor], each the decimal value of a Windows RGB number (0x00BBGGRR),
// and whether the windows use them at all.
#include <QString>
#include <QtGlobal>
#include <array>

class ProfileFile;
class Prompter;

// The parts of the scheme, in the order of their keys.
enum class ColourPart { FormBack, FormFore, PanelBack, PanelFore, ButtonFore };
inline constexpr int kColourParts = 5;

// Light grey backgrounds and black text: the look without a scheme.
inline constexpr qint32 kDefaultBackColour = 12632256;  // 0xC0C0C0
inline constexpr qint32 kDefaultForeColour = 0;

struct ColourScheme {
    std::array<qint32, kColourParts> colour = {kDefaultBackColour, kDefaultForeColour,
                                               kDefaultBackColour, kDefaultForeColour,
                                               kDefaultForeColour};

    qint32& operator[](ColourPart part) { return colour[static_cast<size_t>(part)]; }
    qint32 operator[](ColourPart part) const { return colour[static_cast<size_t>(part)]; }
    bool operator==(const ColourScheme&) const = default;
    bool IsDefault() const { return *this == ColourScheme{}; }
};

// What the windows colour themselves with. `CustomColours` is on when the
// stored colours differ from the defaults or the user confirmed the colours
// window; while it is off the windows keep their own look.
struct ColourState {
    ColourScheme scheme;
    bool CustomColours = false;
};

// "FormBackColor", "FormForeColor", "PanelBackColor", "PanelForeColor",
// "ButtonForeColor".
QString ColourKeyOf(ColourPart part);
inline const QString kColourSection = QStringLiteral("VokaColor");

// Without "FormBackColor" the defaults hold and custom colours are off;
// otherwise all five keys are read as numbers (a missing one reads as 0).
void LoadColours(const ProfileFile& ini, ColourState& state);
// Writes "FormBackColor" and then the other four; when the first write fails
// it says "Unable to write colors to file" and writes nothing more.
bool SaveColours(ProfileFile& ini, Prompter& prompter, const ColourScheme& scheme);
