#pragma once
// The world clock's settings and arithmetic: the user's own offset and five
// named places, each in hours east of Greenwich, stored from 0 to below 24
// (a place west of Greenwich as 24 plus its negative offset), and the display
// offsets of the six running clocks made from them.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct AppContext;
class Prompter;
struct Settings;

inline constexpr int kWorldPlaces = 5;
// A place's name and the local offset each fill one 12-character field.
inline constexpr int kWorldFieldWidth = 12;
inline constexpr int kWorldClocks = 6;  // Greenwich and the five places

struct WorldClockValues {
    double localOffset = 16;
    std::array<QString, kWorldPlaces> cityName;
    std::array<double, kWorldPlaces> cityOffset{};
};

// Whole hours and whether half an hour goes with them; a negative value has
// 24 added first.
struct SplitOffset {
    int whole = 0;
    bool half = false;
};
SplitOffset SplitStoredOffset(double value);

// Hours and minutes of one clock's display offset, each of them a signed byte
// of the clock's offset value (-1 hours and +30 minutes is half an hour
// behind).
struct ClockOffset {
    int hours = 0;
    int minutes = 0;
    bool operator==(const ClockOffset&) const = default;
};

// From the settings as loaded (the home text, the names, the 20-character
// offset text of five 4-character fields).
WorldClockValues ReadWorldClock(const Settings& settings);
// Back into the settings: the home value as a plain decimal number, each
// place offset as a "00.0" field.
void WriteWorldClock(const WorldClockValues& values, Settings& settings);
// One place's 4-character field: 1 is "01.0", 5.5 "05.5", 19 "19.0".
QString OffsetField(double offset);

// Clock 0 is Greenwich, clocks 1..5 the places.
std::array<ClockOffset, kWorldClocks> DisplayOffsets(const WorldClockValues& values);

// The setup window shows offsets from -12 to 12: a place's value above 24 is
// read as hours (modulo 256) and a half; then anything above 12 has 24 taken
// off. The local value only has 24 taken off above 12.
double SetupPlaceOffset(double stored);
double SetupLocalOffset(double stored);
QString SetupOffsetText(double shown);
// The setup's "&Set": the box texts as typed (not a number counts as 0, a
// negative value has 24 added).
void ApplySetup(WorldClockValues& values, const std::array<QString, kWorldPlaces>& names,
                const std::array<QString, kWorldPlaces>& offsets, const QString& local);

// Writes the world-clock fields of settings record 2 (and nothing else) from
// the settings in memory; says which names lost characters once written.
bool SaveWorldClockRecord(AppContext& ctx);

// The length check of a place's name box: a longer name is cut, with the
// field-length message. Gives the text to put back when it was cut.
std::optional<QString> CheckPlaceName(const QString& text, Prompter& prompter);
