#pragma once
// The time-setting window's logic, shared by "Set Alarm" and "Set System
// Time": three two-digit fields changed by spin presses, an AM/PM marker in
// 12-hour mode, and "&Set", which arms the alarm or sets the computer's clock.
#include <QString>
#include <QTime>
#include <array>

struct AppContext;

class TimeSetting {
public:
    static constexpr int kHours = 0;
    static constexpr int kMinutes = 1;
    static constexpr int kSeconds = 2;

    inline static const QString kAlarmTag = QStringLiteral("Set Alarm");
    inline static const QString kSystemTimeTag = QStringLiteral("Set System Time");

    explicit TimeSetting(AppContext& ctx);

    // Fills the fields from the computer's clock for the window's tag, the
    // caption; a tag holding "Alarm" is the alarm mode, whose seconds start
    // at "00". `playFile` chooses the kind of alarm being set.
    void Open(const QString& tag, bool playFile = false);

    QString Caption() const { return tag_; }
    bool AlarmMode() const;
    bool PlayFile() const { return playFile_; }
    QString Field(int index) const { return fields_.at(index); }
    // "AM", "PM", or empty in 24-hour mode.
    QString AmPm() const { return amPm_; }
    QString HelpTopic() const;

    void SpinUp(int index);
    void SpinDown(int index);
    // The reset buttons of minutes (1) and seconds (2).
    void ResetField(int index);

    // The time the fields stand for: 24 (24-hour) and 12 AM are midnight.
    QTime ChosenTime() const;

    // Asks what the mode needs and arms the alarm or sets the clock. True when
    // the window is to close; false leaves it open with nothing armed.
    bool Set();

private:
    bool SetAlarm(QTime t);
    bool SetClock(QTime t);
    void Show(int index, int value);
    int Value(int index) const;
    void TogglePm();

    AppContext& ctx_;
    QString tag_;
    bool playFile_ = false;
    std::array<QString, 3> fields_;
    QString amPm_;
    bool pm_ = false;
};
