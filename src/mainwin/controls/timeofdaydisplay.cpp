#include "mainwin/controls/timeofdaydisplay.h"

#include <QTimer>

#include "mainwin/controls/zoneoffset.h"
#include "platform/accessiblevalue.h"

TimeOfDayDisplay::TimeOfDayDisplay(QWidget* parent)
    : QLabel(parent), timeSource_([] { return QTime::currentTime(); }), timer_(new QTimer(this)) {
    setAccessibleDescription(QStringLiteral("Time"));
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Polling a little faster than once a second keeps the seconds from
    // lagging visibly without aligning to the clock.
    timer_->setInterval(kRefreshMilliseconds);
    connect(timer_, &QTimer::timeout, this, &TimeOfDayDisplay::Refresh);
    Refresh();
}

void TimeOfDayDisplay::SetTimeMode(int mode) {
    timeMode_ = mode == 1 ? 1 : 0;
    Refresh();
}

void TimeOfDayDisplay::SetAM_PM_label(int label) {
    amPmLabel_ = label == 1 ? 1 : 0;
    Refresh();
}

void TimeOfDayDisplay::SetZoneOffset(qint16 offset) {
    zoneOffset_ = offset;
    Refresh();
}

void TimeOfDayDisplay::SetTimeSource(std::function<QTime()> source) {
    if (source) timeSource_ = std::move(source);
    Refresh();
}

QTime TimeOfDayDisplay::DisplayedTime() const {
    return ApplyZoneOffset(timeSource_(), zoneOffset_);
}

void TimeOfDayDisplay::Refresh() {
    const QTime time = DisplayedTime();
    const QString shown = FormatTimeOfDay(time, timeMode_, amPmLabel_);
    if (shown != text()) setText(shown);
    // A screen reader hears the time to the minute: a name that changed every
    // second would be announced faster than it can be spoken. A name the
    // window gave the display stays.
    if (accessibleName().isEmpty() || accessibleName() == ownName_) {
        QString toMinute = shown;
        const qsizetype seconds = toMinute.lastIndexOf(QLatin1Char(':'));
        if (seconds > 0) toMinute.remove(seconds, 3);
        ownName_ = CaptionValueName(QStringLiteral("Time"), toMinute);
        SetValueName(this, QString(), ownName_);
    }
}

void TimeOfDayDisplay::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    Refresh();
    timer_->start();
}

void TimeOfDayDisplay::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    timer_->stop();
}
