#pragma once
// A label that shows the time of day and keeps itself current. The three
// properties are the ones the windows set; the offset is added to the local
// time for display only (world clock places).
#include <QLabel>
#include <QTime>
#include <functional>

class QTimer;

class TimeOfDayDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int TimeMode READ TimeMode WRITE SetTimeMode)
    Q_PROPERTY(int AM_PM_label READ AM_PM_label WRITE SetAM_PM_label)
    Q_PROPERTY(qint16 ZoneOffset READ ZoneOffset WRITE SetZoneOffset)
public:
    // How often the shown time is brought up to date while visible.
    static constexpr int kRefreshMilliseconds = 200;

    explicit TimeOfDayDisplay(QWidget* parent = nullptr);

    // 0 = 12-hour display, 1 = 24-hour display.
    int TimeMode() const { return timeMode_; }
    void SetTimeMode(int mode);
    // 0 = no marker, 1 = "AM"/"PM" shown.
    int AM_PM_label() const { return amPmLabel_; }
    void SetAM_PM_label(int label);
    // Low byte hours, high byte minutes, each signed (see zoneoffset.h).
    qint16 ZoneOffset() const { return zoneOffset_; }
    void SetZoneOffset(qint16 offset);

    // The local time of day; the system clock unless replaced (tests, a fake
    // clock).
    void SetTimeSource(std::function<QTime()> source);
    // The time shown now: local time plus the offset.
    QTime DisplayedTime() const;
    // Shows the current time at once.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int timeMode_ = 1;
    int amPmLabel_ = 0;
    qint16 zoneOffset_ = 0;
    std::function<QTime()> timeSource_;
    QString ownName_;
    QTimer* timer_;
};
