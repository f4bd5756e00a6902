/*
 * Stands in for the window and the outside world so that the calendar can be tested without a
 * screen. CalendarFixture opens book 1 and creates its settings records before a test body runs,
 * and tests that need no real widgets hand a ScriptedCalendarView to the calendar. The calendar
 * writes into that view through the overrides; the test then reads the public fields, or sets text
 * to imitate typing. Nothing flows back by itself: the view reports no clicks, so a test calls the
 * calendar's own methods after changing it.
 */
#pragma once
// The calendar on a temporary data directory: book 1 with its settings
// records, a fake clock on Monday 21 December 2026, scripted answers, a
// notice window and a launcher that only record, and a calendar view that
// keeps what the calendar shows. Dates are written in the C locale.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "appointments/appointmentcalendar.h"
#include "appointments/daynumber.h"
#include "appointments/rangeselection.h"
#include "base/bookfiles.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "contextfixture.h"
#include "memoryclipboard.h"
#include "recordinglauncher.h"
#include "scriptedmessageview.h"

namespace calendartest {

inline int Day(int year, int month, int day) {
    return DayNumber(QDate(year, month, day));
}

class ScriptedCalendarView : public CalendarView {
public:
    void SetCaption(const QString& c) override { caption = c; }
    // The displayed month follows the selected day, always as the first of its month: 24 December
    // 2026 gives 1 December 2026.
    void SelectDay(int day) override {
        selectedDay = day;
        const QDate d = DateOfDay(day);
        month = QDate(d.year(), d.month(), 1);
    }
    QDate DisplayedMonth() const override { return month; }
    void SetMarkings(const std::vector<int>& m) override { markings = m; }
    void SetFirstDayOfWeek(int day) override { firstDay = day; }
    void SetDatePanel(const QString& t) override { datePanel = t; }
    void SetClockMode(bool twentyFourHour) override { clock24 = twentyFourHour; }
    // The index goes into the array unchecked, so it must lie in 0 to 3.
    void SetInsertEnabled(int index, bool enabled) override {
        insertEnabled[static_cast<size_t>(index)] = enabled;
    }
    QString DayText() const override { return text; }
    void SetDayText(const QString& t) override { text = t; }
    qsizetype Caret() const override { return caret; }
    void SetCaret(qsizetype p) override {
        caret = p;
        // Placing the caret drops a selection, as it does in a text box.
        selection.reset();
    }
    void SelectText(qsizetype start, qsizetype length) override {
        selection = std::make_pair(start, length);
        // The caret ends up behind the selected text: start 5 and length 3 put it at 8.
        caret = start + length;
    }
    void FocusText() override { ++focus; }
    void RunRangeWindow(RangeSelection& s) override {
        rangeCaptions << s.Caption();
        // The callback plays the user while the call is still running, so picks are complete on
        // return. Without one, the window counts as closed with nothing picked.
        if (onRange) onRange(s);
    }

    // The marking of a day of the displayed month.
    int Marking(int dayOfMonth) const { return markings.at(static_cast<size_t>(dayOfMonth - 1)); }

    QString caption;
    int selectedDay = 0;
    QDate month;
    std::vector<int> markings;
    int firstDay = 0;
    QString datePanel;
    bool clock24 = false;
    std::array<bool, 4> insertEnabled{true, true, true, true};
    QString text;
    qsizetype caret = 0;
    std::optional<std::pair<qsizetype, qsizetype>> selection;
    int focus = 0;
    QStringList rangeCaptions;
    std::function<void(RangeSelection&)> onRange;
};

class CalendarFixture : public ContextFixture {
protected:
    CalendarFixture() {
        QLocale::setDefault(QLocale::c());
        ctx.onRefresh = [this] { ++refreshes; };
    }
    ~CalendarFixture() override { QLocale::setDefault(QLocale::system()); }

    void SetUp() override {
        BookFiles files(ctx);
        // The book is opened before the settings records are created. If either step fails, the
        // assertion ends SetUp and the test body does not run.
        ASSERT_TRUE(files.OpenBook(1));
        ASSERT_TRUE(CreateSettingsRecords(ctx));
    }

    // Settings record 2 of book 1 as it is on disk.
    static BookRecord OptionsRecord() {
        // Records lie end to end from offset 0, so record 2 starts one record size into the file.
        return BookRecord::FromBytes(TempDataDir::Read(QStringLiteral("VokaLst1.dat"))
                                         .mid(BookRecord::kSize, BookRecord::kSize));
    }

    const int today = Day(2026, 12, 21);
    MemoryClipboard clipboard;
    ScriptedMessageView notices;
    // Must stay below notices, which it is built from: members are constructed in the order they
    // are declared.
    MessageControl messages{ctx.ini, prompter, notices};
    RecordingLauncher launcher;
    int refreshes = 0;
};

}  // namespace calendartest
