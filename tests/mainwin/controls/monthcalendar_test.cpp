#include "mainwin/controls/monthcalendar.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <vector>

#include "qtapp.h"

namespace {

class MonthCalendarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override {
        QObject::connect(&calendar_, &MonthCalendar::DateChanged, [this](QDate date) {
            seen_.push_back(date);
            selectedInHandler_ = calendar_.SelectedDate();
        });
    }

    // Clicks the grid cell of a day of the displayed month. Scanning row by
    // row, the first cell reading "1" is the 1st of that month (the days of
    // the month before end at 28 or more).
    void ClickDay(int day) {
        auto* view = calendar_.findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        const int columns = view->model()->columnCount();
        int first = -1;
        for (int cell = columns; cell < view->model()->rowCount() * columns; ++cell) {
            if (view->model()->index(cell / columns, cell % columns).data().toString() == "1") {
                first = cell;
                break;
            }
        }
        ASSERT_GE(first, 0);
        const int cell = first + day - 1;
        const QRect rect = view->visualRect(view->model()->index(cell / columns, cell % columns));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    MonthCalendar calendar_;
    std::vector<QDate> seen_;
    QDate selectedInHandler_;
};

TEST_F(MonthCalendarTest, SettingTheDateRunsTheHandlerBeforeReturning) {
    const QDate date(2024, 2, 10);
    calendar_.SetSelectedDate(date);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_.back(), date);
    // The handler already sees the new selection and its month.
    EXPECT_EQ(selectedInHandler_, date);
    EXPECT_EQ(calendar_.DisplayedYear(), 2024);
    EXPECT_EQ(calendar_.DisplayedMonth(), 2);
    EXPECT_EQ(calendar_.DaysInDisplayedMonth(), 29);

    // Like a click on the day already selected, setting the same date again
    // raises the event again.
    calendar_.SetSelectedDate(date);
    EXPECT_EQ(seen_.size(), 2u);

    calendar_.ResetToToday(QDate(2023, 12, 31));
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_.back(), QDate(2023, 12, 31));
    EXPECT_EQ(calendar_.DaysInDisplayedMonth(), 31);

    calendar_.SetSelectedDate(QDate());
    EXPECT_EQ(seen_.size(), 3u);
    EXPECT_EQ(calendar_.SelectedDate(), QDate(2023, 12, 31));
}

TEST_F(MonthCalendarTest, UserPicksRaiseOneEventEach) {
    calendar_.show();
    calendar_.SetSelectedDate(QDate(2024, 3, 15));
    seen_.clear();

    ClickDay(13);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_.back(), QDate(2024, 3, 13));

    // The same day picked again (start and end of a range) is reported again.
    ClickDay(13);
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_.back(), QDate(2024, 3, 13));

    auto* view = calendar_.findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_.back(), QDate(2024, 3, 14));

    // Paging to another month is no pick; it is reported on its own.
    QSignalSpy pages(&calendar_, &MonthCalendar::DisplayedMonthChanged);
    calendar_.showNextMonth();
    EXPECT_EQ(seen_.size(), 3u);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(1).toInt(), 4);
}

TEST_F(MonthCalendarTest, FirstDayOfWeek) {
    const struct {
        int given;
        Qt::DayOfWeek shown;
        int readBack;
    } cases[] = {{2, Qt::Monday, 2}, {1, Qt::Sunday, 1}, {0, Qt::Sunday, 1}, {7, Qt::Sunday, 1}};
    for (const auto& c : cases) {
        calendar_.SetFirstDayOfWeek(c.given);
        EXPECT_EQ(calendar_.firstDayOfWeek(), c.shown) << c.given;
        EXPECT_EQ(calendar_.FirstDayOfWeek(), c.readBack) << c.given;
    }
}

TEST_F(MonthCalendarTest, EachMarkingHasItsOwnLook) {
    calendar_.SetSelectedDate(QDate(2024, 3, 15));
    // Saturday 2, Sunday 3 and Monday 4 March 2024.
    calendar_.SetDayMarking(2, MonthCalendar::kNormal);
    calendar_.SetDayMarking(3, MonthCalendar::kWeekend);
    calendar_.SetDayMarking(4, MonthCalendar::kEntry);
    const QTextCharFormat normal = calendar_.dateTextFormat(QDate(2024, 3, 2));
    const QTextCharFormat weekend = calendar_.dateTextFormat(QDate(2024, 3, 3));
    const QTextCharFormat entry = calendar_.dateTextFormat(QDate(2024, 3, 4));
    EXPECT_NE(normal, weekend);
    EXPECT_NE(normal, entry);
    EXPECT_NE(weekend, entry);
    EXPECT_EQ(entry.fontWeight(), QFont::Bold);
    EXPECT_TRUE(entry.background().style() != Qt::NoBrush);
    // A Saturday marked normal is drawn like any weekday.
    EXPECT_EQ(calendar_.weekdayTextFormat(Qt::Saturday), calendar_.weekdayTextFormat(Qt::Monday));

    EXPECT_EQ(calendar_.DayMarking(3), MonthCalendar::kWeekend);
    EXPECT_EQ(calendar_.DayMarking(4), MonthCalendar::kEntry);
    EXPECT_EQ(calendar_.DayMarking(5), MonthCalendar::kNormal);

    // Markings belong to the displayed month's dates.
    calendar_.SetSelectedDate(QDate(2024, 4, 1));
    EXPECT_EQ(calendar_.DayMarking(4), MonthCalendar::kNormal);
    calendar_.SetDayMarking(0, MonthCalendar::kEntry);
    calendar_.SetDayMarking(31, MonthCalendar::kEntry);
    // Days outside April are ignored: only the two March looks exist.
    int looks = 0;
    for (const QTextCharFormat& format : calendar_.dateTextFormat()) looks += !format.isEmpty();
    EXPECT_EQ(looks, 2);

    calendar_.ClearMarkings();
    EXPECT_TRUE(calendar_.dateTextFormat().isEmpty());
    calendar_.SetSelectedDate(QDate(2024, 3, 15));
    EXPECT_EQ(calendar_.DayMarking(4), MonthCalendar::kNormal);
}

TEST_F(MonthCalendarTest, TheDayGridTakingTheFocusReadsTheSelectedDate) {
    auto* view =
        calendar_.findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(calendar_.focusProxy(), view);
    const QDate date(2024, 2, 29);
    calendar_.SetSelectedDate(date);
    EXPECT_EQ(view->accessibleName(),
              QStringLiteral("Calendar: ") + QLocale().toString(date, QLocale::LongFormat));
    // The keyboard moves the day, and the name with it.
    calendar_.show();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(calendar_.SelectedDate(), date.addDays(1));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Calendar: ") +
                                          QLocale().toString(date.addDays(1), QLocale::LongFormat));
    for (const char* part :
         {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_yearedit"})
        EXPECT_FALSE(calendar_.findChild<QWidget*>(QLatin1String(part))->accessibleName().isEmpty())
            << part;
}

}  // namespace
