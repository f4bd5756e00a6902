#pragma once
// The keys of Vokari.ini read at start: [SpeedData] into the speed-dial table
// and [wClock] into the alarm settings.
struct AppContext;

// Reads [SpeedData] and [wClock]. Without a `Name1` key the table is cleared
// and the whole set is written at once, so the section exists from then on;
// [wClock] keeps the values it has.
void LoadIniSettings(AppContext& ctx);
// Writes all 96 speed-dial keys and [wClock]; tells the user and stops at the
// first key when the file cannot be written. False then.
bool SaveIniSettings(AppContext& ctx);

inline constexpr int kSpeedBufferSize = 64;
// The longest [SpeedData] or [wClock] value that reads back whole.
inline constexpr int kSpeedValueLength = kSpeedBufferSize - 1;
inline constexpr char kDefaultPlayPath[] = "c:\\tpod\\tpod.exe /play shuffle";
inline constexpr char kDefaultAlarmMsg[] = "Wake Up!!!";
