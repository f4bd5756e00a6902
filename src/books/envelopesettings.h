#pragma once
// The envelope layout of Vokari.ini [Envelope]: where the return and the
// delivery address go (twips from the top left of the printable area) and
// their fonts, and the unit the "Envelope Setup" window shows positions in.
#include <QString>
#include <optional>

class ProfileFile;
class Prompter;

struct EnvelopeFont {
    QString name = QStringLiteral("Times New Roman");
    double size = 12;
    bool bold = true;
    bool italic = false;
    bool operator==(const EnvelopeFont&) const = default;
};

struct EnvelopeSettings {
    double rtnX = 2160, rtnY = 3600;
    EnvelopeFont rtnFont;
    bool rtnPrint = true;
    double addrX = 7560, addrY = 5760;
    EnvelopeFont addrFont{QStringLiteral("Times New Roman"), 14, true, false};
    bool metric = false;
    bool operator==(const EnvelopeSettings&) const = default;
};

inline const QString kEnvelopeSection = QStringLiteral("Envelope");
inline const QString kEnvelopeWriteFailure =
    QStringLiteral("Unable to write Envelope Options to file");

// The stored layout; a section without "RtnX" is written with the defaults
// first. Nothing when that write failed (after telling the user).
std::optional<EnvelopeSettings> LoadEnvelopeSettings(ProfileFile& ini, Prompter& prompter);
// Writes all 14 keys; false (after telling the user) when the first write
// failed. Says which font names lost characters once written.
bool SaveEnvelopeSettings(ProfileFile& ini, Prompter& prompter, const EnvelopeSettings& settings);

// The longest [Envelope] value that reads back whole.
inline constexpr int kEnvelopeValueLength = 24;
// A font chosen for an address: false (after telling the user) when its name
// is longer than the settings file reads back, which would give another font
// after a restart.
bool AcceptFontName(const QString& name, Prompter& prompter);

// Twips per shown unit: 567 to the centimetre, 1440 to the inch.
double UnitFactor(bool metric);
QString UnitCaption(bool metric);  // "cm" or "inches"
// A position in the shown unit, formatted "##0.0#": 2160 twips -> "3.81" cm.
QString FormatPosition(double twips, bool metric);
// What a box holds, back in twips: "2.5" cm -> 1417.5.
double ParsePosition(const QString& text, bool metric);
