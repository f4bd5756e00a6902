/*
 * Builds, runs and checks five saves of settings. PrepareSettingsRewrite writes the starting
 * files, RunSettingsRewrite loads them, edits the choice in memory, calls `begin` and saves, and
 * SettingsRewriteLoss compares the files before and after. The check works out the expected
 * content from the old bytes plus a fixed list of changes, so it also notices damage outside the
 * edited fields. The edit constants below are shared by the run and the check, and a changed edit
 * has to be changed in both. Failures while preparing end the process through qFatal, whereas
 * losses come back as text.
 */
#include "settingsrewrites.h"

#include <QFile>
#include <QMap>

#include "appointments/appointmentbook.h"
#include "appointments/appointmentcalendar.h"
#include "appointments/daynumber.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/inisettings.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "dialer/callingcards.h"
#include "dialer/comportsetup.h"
#include "dialer/speededitor.h"
#include "extras/options.h"
#include "fakeclock.h"
#include "memoryclipboard.h"
#include "platform/codec.h"
#include "recordinglauncher.h"
#include "scriptedmessageview.h"
#include "scriptedprompter.h"

namespace {

const QString kIni = QStringLiteral("Vokari.ini");

// Book 1 holds names behind its settings records, which no save of a record
// may touch; Vokari.ini holds sections that no save of another may touch.
constexpr int kBookOneNames = 300, kBookOneNamesSmall = 40;
// Written as Entry1 to Entry120 in a section that no save here edits, so IniLoss reports it if a
// rewrite of the whole file drops or alters one of them.
constexpr int kArchiveKeys = 120;
// The appointment book: every other day; the calendar opens on a day between two.
constexpr int kApptDays = 300;
// AppointmentsLoss counts from this date, not from the clock, so the two must agree or today's
// line is looked for on the wrong day.
const QDate kToday(2026, 12, 21);  // the fake clock's
int Today() {
    return DayNumber(kToday);
}
// Ends in a bare \n, as text in the calendar view does; AppointmentsLoss turns that into \r\n
// before comparing it with the file.
const QString kTypedToday = QStringLiteral("10:30 Dentist, bring the X-rays\n");

// What the user changes in the Com Port Setup window.
constexpr int kNewPort = 3;
const QString kNewPreModem = QStringLiteral("AT&F1");
const QString kNewPrefix = QStringLiteral("9");

// What the user changes in the Options window.
const QString kNewLogTitle2 = QStringLiteral("Calls of the office");
const QString kNewRedialDelay = QStringLiteral("2.5");

// Builds card `i` from its number alone, so the check can rebuild the same card without reading a
// file. Card(4) has number1 "1-800-555-0104,," and number2 "411100004444", because 4 * 1111 is
// padded to eight digits.
CardEntry Card(int i) {
    return {QStringLiteral("Card %1").arg(i), QStringLiteral("1"),
            QStringLiteral("1-800-555-01%1,,").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("2"),
            QStringLiteral("4111%1").arg(i * 1111, 8, 10, QLatin1Char('0'))};
}
const QString kNewCardNumber = QStringLiteral("555566667777");

// Stands in for the card window without showing anything. The runs here hand their list straight
// to ChooseCard, so the callback given to Fill is dropped and Exec reports false.
class NoCardWindow : public CardWindowView {
public:
    void Fill(const CardList&, std::function<bool(const CardList&)>) override {}
    bool Exec() override { return false; }
};

// The calendar window as far as the calendar asks it: what it shows.
class PlainCalendarView : public CalendarView {
public:
    void SetCaption(const QString&) override {}
    void SelectDay(int day) override {
        const QDate d = DateOfDay(day);
        // The displayed month follows the selected day and is kept as the first of that month, so
        // 21 December 2026 gives 1 December 2026.
        month = QDate(d.year(), d.month(), 1);
    }
    QDate DisplayedMonth() const override { return month; }
    void SetMarkings(const std::vector<int>&) override {}
    void SetFirstDayOfWeek(int) override {}
    void SetDatePanel(const QString&) override {}
    void SetClockMode(bool) override {}
    void SetInsertEnabled(int, bool) override {}
    QString DayText() const override { return text; }
    void SetDayText(const QString& t) override { text = t; }
    qsizetype Caret() const override { return caret; }
    void SetCaret(qsizetype p) override { caret = p; }
    // No selection is kept; only its end survives, as the caret.
    void SelectText(qsizetype start, qsizetype length) override { caret = start + length; }
    void FocusText() override {}
    void RunRangeWindow(RangeSelection&) override {}

    QDate month;
    QString text;
    qsizetype caret = 0;
};

// `ctx` holds on to the prompter and the clock, so it is declared last: members are built in this
// order and destroyed in reverse.
struct Files {
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
};

// Book 1 as start-up creates it, with `change` made to the settings and
// stored, and names behind the two records.
void PrepareBookOne(bool small, const std::function<void(AppContext&)>& change = {}) {
    // The settings records come first because the rest of this file reads them as records 1 and 2.
    // `change` runs while the book is still open, and its own save must have stored the settings
    // before it returns.
    Files f;
    BookFiles files(f.ctx);
    if (!files.OpenBook(1) || !CreateSettingsRecords(f.ctx))
        qFatal("cannot create the settings records");
    if (change) change(f.ctx);
    const int n = small ? kBookOneNamesSmall : kBookOneNames;
    for (int i = 1; i <= n; ++i) {
        BookRecord r;
        r.Name = QStringLiteral("Name %1, Person").arg(i, 5, 10, QLatin1Char('0'));
        r.City = QStringLiteral("Springfield");
        r.PhoneNumber[0] = QStringLiteral("217-555-%1").arg(i, 4, 10, QLatin1Char('0'));
        // Names follow the two settings records: name 1 goes to record 3 and name 300 to record
        // 302, or name 40 to record 42 in the small book. RecNo repeats the position the record is
        // written to.
        r.RecNo = static_cast<qint16>(i + 2);
        if (!files.Write(i + 2, r)) qFatal("cannot write book 1");
    }
    files.CloseBook();
}

// Sections of Vokari.ini that the saves must carry over untouched.
void PrepareIni(AppContext& ctx) {
    QList<std::pair<QString, QString>> keys;
    for (int i = 1; i <= kArchiveKeys; ++i)
        keys.append({QStringLiteral("Entry%1").arg(i), QStringLiteral("value number %1").arg(i)});
    if (!ctx.ini.WriteKeys(u"Archive", keys)) qFatal("cannot write Vokari.ini");
}

// Three cards stored by the card window, the second one selected and active.
void PrepareCards() {
    Files f;
    PrepareIni(f.ctx);
    NoCardWindow window;
    CallingCards cards(f.ctx, window, {});
    CardList list;
    for (int i = 0; i < 3; ++i) list.rows[static_cast<size_t>(i)] = Card(i + 1);
    // Counts from zero, so 1 is the second card. The stored "Box" key counts from one, as the
    // check for the Cards rewrite shows.
    list.selected = 1;
    // Active is written separately, after the cards. The Options rewrite must turn this "-1" into
    // "0", while the Cards rewrite must leave it alone.
    if (!cards.ChooseCard(list) ||
        !f.ctx.ini.Write(u"CallingCard", u"Active", QStringLiteral("-1")))
        qFatal("cannot write the cards");
}

void PrepareSpeedData() {
    Files f;
    // Entry k is stored under key number k + 1, so index 6 becomes "Speed 7" with number 555-0116.
    // The editor run later changes that number to 555-0177.
    for (int k = 0; k < kSpeedEntries; ++k) {
        SpeedEntry& e = f.ctx.speed[static_cast<size_t>(k)];
        e.name = QStringLiteral("Speed %1").arg(k + 1);
        e.number = QStringLiteral("555-01%1").arg(k + 10);
        e.logBook = QStringLiteral("2");
    }
    f.ctx.alarm.PlayPath = QString::fromLatin1(kDefaultPlayPath);
    f.ctx.alarm.AlarmMsg = QString::fromLatin1(kDefaultAlarmMsg);
    if (!SaveIniSettings(f.ctx)) qFatal("cannot write Vokari.ini");
    PrepareIni(f.ctx);
}

void PrepareAppointments() {
    QString text;
    for (int d = 0; d < kApptDays; ++d) {
        // Runs from 301 days before today to 297 days after it in steps of two. Entry 150 is
        // yesterday and entry 151 tomorrow, so today has no entry and the save has to insert a day
        // in the middle of the book.
        text += DayHeader(Today() - 301 + 2 * d);
        text += QStringLiteral("09:00 Meeting %1 with the planning group\r\n").arg(d);
    }
    QFile file(AppointmentBook::FileNameOf(1));
    if (!file.open(QIODevice::WriteOnly) || file.write(Ansi::Encode(text)) < 0)
        qFatal("cannot write the appointment book");
}

// Record numbers count from one: record 2 starts at byte BookRecord::kSize. The result is a view
// into `bytes`, which must outlive it and must hold the whole record, as sliced does no clipping.
QByteArrayView RecordAt(const QByteArray& bytes, int r) {
    return QByteArrayView(bytes).sliced(qsizetype(r - 1) * BookRecord::kSize, BookRecord::kSize);
}

// The settings as start-up leaves them in memory. Read past the book files,
// which open books for writing: the read-only disk is to fail the save, not this.
void LoadSettings(AppContext& ctx) {
    // A file that cannot be opened gives an empty array, so the size test below catches a missing
    // book as well as one too short for both settings records.
    QFile book(BookFileNameOf(1));
    const QByteArray bytes = book.open(QIODevice::ReadOnly) ? book.readAll() : QByteArray();
    if (bytes.size() < 2 * BookRecord::kSize) qFatal("cannot read the settings records");
    ApplyModemRecord(BookRecord::FromBytes(RecordAt(bytes, 1)), ctx.settings);
    ApplyOptionsRecord(BookRecord::FromBytes(RecordAt(bytes, 2)), ctx.settings);
}

void RunSetup(AppContext& ctx, const std::function<void()>& begin) {
    LoadSettings(ctx);
    // Starts from the settings just loaded, so that fields not set here go back as they were. The
    // volume goes from the prepared 1 to 2, which makes it a real change too.
    ComPortChoice choice = CurrentComPortChoice(ctx);
    choice.portDigit = kNewPort;
    choice.noModem = false;
    choice.tone = false;
    choice.preModem = kNewPreModem;
    choice.prefix = kNewPrefix;
    choice.volumeHi = QStringLiteral("2");
    begin();
    ApplyComPortChoice(ctx, choice);
}

void RunOptions(AppContext& ctx, const std::function<void()>& begin) {
    LoadSettings(ctx);
    NoCardWindow window;
    CallingCards cards(ctx, window, {});
    // The cards are loaded before the Options window opens, so that there is an active card to put
    // away when the choice is applied.
    cards.LoadCardsAtStart();
    ScriptedMessageView messageView;
    MessageControl messages(ctx.ini, ctx.prompter, messageView);
    Options options(ctx, messages);
    OptionsChoice choice = options.Open();
    // Index 1 is the second log title, which the check expects in Addr1 of settings record 2.
    choice.logTitle[1] = kNewLogTitle2;
    choice.redialDelay = kNewRedialDelay;
    choice.stayOnTop = true;
    choice.callingCard = false;  // which puts the active card away
    begin();
    options.Set(choice);
}

void RunSpeedEditor(AppContext& ctx, const std::function<void()>& begin) {
    LoadIniSettings(ctx);
    SpeedEditor editor(ctx, 1);
    SpeedRows rows = editor.Rows();
    // The first entry now stands for somebody else; the seventh has a new number.
    rows[0] = {QStringLiteral("Dr. Mills"), QStringLiteral("555-0142"), QStringLiteral("3"), true};
    // Row indexes count from zero and the keys from one: rows[0] is stored as Name1, Num1, Log1
    // and Job1, and rows[6].number as Num7.
    rows[6].number = QStringLiteral("555-0177");
    begin();
    editor.Ok(rows);
}

void RunCards(AppContext& ctx, const std::function<void()>& begin) {
    NoCardWindow window;
    CallingCards cards(ctx, window, {});
    // The edits start from the stored list. Index 1 changes card 2, index 3 fills the first free
    // row after the three prepared cards, and selecting index 3 should store Box as 4.
    CardList list = LoadCards(ctx);
    list.rows[1].number2 = kNewCardNumber;
    list.rows[3] = Card(4);
    list.selected = 3;
    begin();
    cards.ChooseCard(list);
}

void RunCalendar(AppContext& ctx, const std::function<void()>& begin) {
    LoadSettings(ctx);
    PlainCalendarView view;
    MemoryClipboard clipboard;
    ScriptedMessageView messageView;
    MessageControl messages(ctx.ini, ctx.prompter, messageView);
    RecordingLauncher launcher;
    AppointmentCalendar calendar(ctx, view, clipboard, messages, launcher);
    calendar.Open();
    // The text is put into the view first and then reported through Typed, as typing would do.
    // Both the typed day and the new first day of the week are still unsaved when `begin` is
    // called; Close then has two files to write.
    view.text += kTypedToday;
    calendar.Typed(view.text);
    calendar.StartWeekOn(2);
    begin();
    calendar.Close();
}

// Book 1 after a save of settings record `r`: that record is `change` made to
// the old one, every other byte is as it was.
QString RecordLoss(const QByteArray& before, const QByteArray& after, int r,
                   const std::function<void(BookRecord&)>& change) {
    // Tested first so that RecordAt stays within `after` below. A book that is missing afterwards
    // arrives here as an empty array and is reported as 0 bytes.
    if (after.size() != before.size())
        return QStringLiteral("book 1 is %1 bytes, not %2").arg(after.size()).arg(before.size());
    // The expected record is the old one decoded, changed and encoded again, then compared as
    // bytes, so a field that `change` does not mention must survive the save.
    BookRecord expected = BookRecord::FromBytes(RecordAt(before, r));
    change(expected);
    if (RecordAt(after, r) != QByteArrayView(expected.ToBytes()))
        return QStringLiteral("settings record %1 is not the old one with the changes").arg(r);
    for (int other = 1; other <= before.size() / BookRecord::kSize; ++other)
        if (other != r && RecordAt(after, other) != RecordAt(before, other))
            return QStringLiteral("record %1 of book 1 changed").arg(other);
    return {};
}

// Vokari.ini as "Section/Key" and value.
QMap<QString, QString> KeysOf(const QByteArray& bytes, QString* duplicate) {
    QMap<QString, QString> keys;
    QString section;
    for (const QString& line : Ansi::Decode(bytes).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.indexOf(u']') - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without an equals sign and lines that begin with one. Only the first sign
        // divides key from value, so a value may itself contain one.
        if (eq <= 0) continue;
        const QString key = section + u'/' + line.left(eq);
        if (keys.contains(key) && duplicate) *duplicate = key;
        keys[key] = line.mid(eq + 1);
    }
    return keys;
}

// Vokari.ini after a save: every key as it was but for `changes`, made.
QString IniLoss(const QByteArray& before, const QByteArray& after,
                const QMap<QString, QString>& changes) {
    // `changes` may replace a key or introduce one: card 4 brings five keys that the old file
    // lacks. The old file is read with a null `duplicate`, as only the saved one is judged.
    QMap<QString, QString> expected = KeysOf(before, nullptr);
    for (auto it = changes.begin(); it != changes.end(); ++it) expected[it.key()] = it.value();
    QString duplicate;
    const QMap<QString, QString> is = KeysOf(after, &duplicate);
    if (!duplicate.isEmpty()) return duplicate + QStringLiteral(" is in Vokari.ini twice");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (is.value(it.key(), QStringLiteral("<none>")) != it.value())
            return QStringLiteral("%1 is \"%2\", not \"%3\"")
                .arg(it.key(), is.value(it.key(), QStringLiteral("<none>")), it.value());
    // The loop above finds lost and altered keys but cannot see extra ones, so the comparison is
    // made in this direction as well.
    for (auto it = is.begin(); it != is.end(); ++it)
        if (!expected.contains(it.key())) return it.key() + QStringLiteral(" was added");
    return {};
}

// The name key carries the bare number and the others put it in brackets: card 4 gives Name4 but
// Order1(4).
QMap<QString, QString> CardKeys(int i, const CardEntry& c) {
    const QString n = QString::number(i);
    return {{QStringLiteral("CallingCard/Name") + n, c.cardName},
            {QStringLiteral("CallingCard/Order1(%1)").arg(n), c.order1},
            {QStringLiteral("CallingCard/Number1(%1)").arg(n), c.number1},
            {QStringLiteral("CallingCard/Order2(%1)").arg(n), c.order2},
            {QStringLiteral("CallingCard/Number2(%1)").arg(n), c.number2}};
}

// Every day as it was, and the day typed into between two of them.
QString AppointmentsLoss(const QByteArray& before, const QByteArray& after) {
    const QString was = Ansi::Decode(before);
    const QString typed =
        DayHeader(Today()) + QString(kTypedToday).replace(u'\n', QStringLiteral("\r\n"));
    // The book is in date order and tomorrow is the first day after the gap, so today's header and
    // line belong right before tomorrow's header. The whole text is then compared, which also
    // catches a day that was moved or doubled.
    const qsizetype at = was.indexOf(DayHeader(Today() + 1));
    if (at < 0) return QStringLiteral("the old book has no day after today");
    const QString expected = was.left(at) + typed + was.mid(at);
    return Ansi::Decode(after) == expected
               ? QString()
               : QStringLiteral("the appointment book is not the old one with today's line");
}

}  // namespace

void PrepareSettingsRewrite(Rewrite op, bool small) {
    switch (op) {
        case Rewrite::Setup:
            return PrepareBookOne(small, [](AppContext& ctx) {
                ctx.settings.PortName = QStringLiteral("COM2:");
                ctx.settings.PreModemString = QStringLiteral("ATZ");
                ctx.settings.VolumeHi = 1;
                // A password stands in the record beside the modem fields.
                if (!SaveModemRecord(ctx) || !UpdateSettingsRecord(ctx, 1, [](BookRecord& r) {
                        // The Setup check does not list Country among its changes, so a save that
                        // built record 1 afresh from the modem settings would be reported as a
                        // loss.
                        r.Country = QStringLiteral("k9Q2mX7rT4vB8nW1");
                    }))
                    qFatal("cannot write settings record 1");
            });
        case Rewrite::Options:
            // Cards start out enabled in record 2 and active in Vokari.ini, so turning them off
            // has to change both files.
            PrepareBookOne(small, [](AppContext& ctx) {
                ctx.settings.CardsEnabled = true;
                if (!SaveOptionsRecord(ctx)) qFatal("cannot write settings record 2");
            });
            return PrepareCards();
        case Rewrite::SpeedEditor:
            return PrepareSpeedData();
        case Rewrite::Cards:
            return PrepareCards();
        case Rewrite::Calendar:
            PrepareBookOne(small);
            return PrepareAppointments();
        default:
            qFatal("not a settings rewrite");
    }
}

void RunSettingsRewrite(Rewrite op, AppContext& ctx, const std::function<void()>& begin) {
    std::function<void()> mark = begin;
    // Calling an empty std::function throws, so a caller that passes no `begin` gets one that does
    // nothing.
    if (!mark) mark = [] {};
    switch (op) {
        case Rewrite::Setup:
            return RunSetup(ctx, mark);
        case Rewrite::Options:
            return RunOptions(ctx, mark);
        case Rewrite::SpeedEditor:
            return RunSpeedEditor(ctx, mark);
        case Rewrite::Cards:
            return RunCards(ctx, mark);
        case Rewrite::Calendar:
            return RunCalendar(ctx, mark);
        default:
            qFatal("not a settings rewrite");
    }
}

// Returns the first loss found. Looking up a missing name in a const DirState gives empty bytes,
// so a vanished file shows up as a loss of its content. Where a save writes two files, the book is
// checked first and the second file only if the book is sound.
QString SettingsRewriteLoss(Rewrite op, const DirState& before, const DirState& after) {
    const QString book = BookFileNameOf(1);
    switch (op) {
        case Rewrite::Setup:
            return RecordLoss(before[book], after[book], 1, [](BookRecord& r) {
                r.Zip = QStringLiteral("COM%1:").arg(kNewPort);
                r.LogCalls = 0;
                r.Spare2 = QStringLiteral("DP");
                r.PhoneNumber[0] = kNewPreModem;
                r.City = kNewPrefix;
                r.Spare6 = 203;
            });
        case Rewrite::Options: {
            const QString loss = RecordLoss(before[book], after[book], 2, [](BookRecord& r) {
                r.Addr1 = kNewLogTitle2;
                r.Spare1 = kNewRedialDelay;
                r.Special = QStringLiteral("-1");
                r.BbsName[3] = QStringLiteral("0");
            });
            if (!loss.isEmpty()) return loss;
            return IniLoss(before[kIni], after[kIni],
                           {{QStringLiteral("CallingCard/Active"), QStringLiteral("0")}});
        }
        case Rewrite::SpeedEditor:
            return IniLoss(before[kIni], after[kIni],
                           {{QStringLiteral("SpeedData/Name1"), QStringLiteral("Dr. Mills")},
                            {QStringLiteral("SpeedData/Num1"), QStringLiteral("555-0142")},
                            {QStringLiteral("SpeedData/Log1"), QStringLiteral("3")},
                            {QStringLiteral("SpeedData/Job1"), QStringLiteral("1")},
                            {QStringLiteral("SpeedData/Num7"), QStringLiteral("555-0177")}});
        case Rewrite::Cards: {
            // Card 2's new number, the added card, the count and the selection are the whole list.
            // Active is absent from it and must therefore still be "-1".
            QMap<QString, QString> changes = CardKeys(4, Card(4));
            changes[QStringLiteral("CallingCard/Number2(2)")] = kNewCardNumber;
            changes[QStringLiteral("CallingCard/nCards")] = QStringLiteral("4");
            changes[QStringLiteral("CallingCard/Box")] = QStringLiteral("4");
            return IniLoss(before[kIni], after[kIni], changes);
        }
        case Rewrite::Calendar: {
            // Spare2 of record 2 is the only field of book 1 that may differ; it holds the day
            // given to StartWeekOn.
            const QString loss = RecordLoss(before[book], after[book], 2,
                                            [](BookRecord& r) { r.Spare2 = QStringLiteral("2"); });
            if (!loss.isEmpty()) return loss;
            const QString appt = AppointmentBook::FileNameOf(1);
            return AppointmentsLoss(before[appt], after[appt]);
        }
        default:
            return QStringLiteral("not a settings rewrite");
    }
}
