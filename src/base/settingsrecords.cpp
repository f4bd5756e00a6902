/*
 * Translates between the reused fields of two address-book records and the Settings in memory, and
 * moves those records to and from book 1. Creating or loading the records fills Settings through
 * the Apply functions; a later save reads the record, overwrites the mapped fields through a Store
 * function and writes it back. A field can differ in meaning between the two records (Zip is the
 * port name in one, the appointment book in the other), so each function must get its own record.
 */
#include "base/settingsrecords.h"

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "platform/numbers.h"

namespace {

QString Flag(bool on) {
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

// Option flags are stored as text; any non-zero leading number counts as set.
bool FlagOf(const QString& field) {
    return LeadingNumber(field.trimmed()) != 0;
}

// Judges just the start of the text: "0" followed by anything passes, while "1" fails although
// FlagOf would read it as set.
bool IsStoredFlag(const QString& field) {
    const QString t = field.trimmed();
    return t.startsWith(QLatin1String("0")) || t.startsWith(QLatin1String("-1"));
}

}  // namespace

BookRecord DefaultModemRecord() {
    BookRecord r;
    r.Spare2 = QStringLiteral("DT");
    r.Spare3 = kProgramVersion;
    r.LogCalls = -1;
    r.Spare5 = 0;
    r.Spare6 = 3;
    r.RecNo = 1;
    return r;
}

BookRecord DefaultOptionsRecord(const BookRecord& modemRecord) {
    // Fields not set below keep what record 1 holds, City and Spare3 among them.
    BookRecord r = modemRecord;
    r.RecNo = 2;
    r.Name = kLogTitleBase + u'1';
    r.Addr1 = kLogTitleBase + u'2';
    r.PhoneNumber[1] = kLogTitleBase + u'3';
    r.PhoneNumber[2] = kLogTitleBase + u'4';
    r.Spare5 = 0;
    r.Spare1 = QStringLiteral("0");
    r.LogCalls = -1;
    r.AskJobCode = 30;
    r.Zip = QStringLiteral("1");
    r.BbsName[0] = QStringLiteral("-1");
    r.BbsName[2] = QStringLiteral("0");
    r.BbsName[3] = QStringLiteral("0");
    r.Addr2 = QStringLiteral("0");
    r.Spare4 = QStringLiteral("-1");
    r.Special = QStringLiteral("0");
    r.BbsName[1] = QStringLiteral("0");
    r.Spare6 = 0;
    r.Spare2 = QStringLiteral("1");
    r.PhoneLabel[0] = QStringLiteral("0016");
    const Settings defaults;
    for (int i = 0; i < 5; ++i) r.PhoneLabel[i + 1] = defaults.WorldCity[i];
    r.BbsUserId[0] = defaults.WorldOffsets;
    r.State = QStringLiteral("1287");
    return r;
}

void ApplyModemRecord(const BookRecord& r, Settings& s) {
    s.PortName = r.Zip.trimmed();
    s.PreModemString = r.PhoneNumber[0].trimmed();
    s.PostModemString = r.Addr1.trimmed();
    s.Prefix = r.City.trimmed();
    // A damaged record must not leave a dial command the modem cannot take.
    const QString mode = r.Spare2.trimmed().toUpper();
    s.DialCommand = QStringLiteral("AT") + (mode == u"DP" ? mode : QStringLiteral("DT"));
    // One number holds both parts as 8 * record + book: 99 gives book 3, record 12. A negative
    // number leaves a negative remainder or quotient, and then both are reset to none.
    s.ReturnAddrBook = r.Spare5 % 8;
    s.ReturnAddrRecord = r.Spare5 / 8;
    if (s.ReturnAddrBook < 0 || s.ReturnAddrRecord < 0) s.ReturnAddrBook = s.ReturnAddrRecord = 0;
    // Two settings packed as 100 * high + low: 203 gives 2 and 3. The low part must stay under 100
    // to come back unchanged.
    s.VolumeHi = r.Spare6 / 100;
    s.VolumeLo = r.Spare6 % 100;
    s.StoredPassword = r.Country;
    s.NoModem = r.LogCalls != 0;
    s.StoredVersion = r.Spare3.trimmed();
}

// Sets only the fields listed, so the return address in Spare5, the password field in Country and
// the version in Spare3 stay as the record has them. Pass a record just read, not a blank one, or
// those are lost.
void StoreModemFields(const Settings& s, BookRecord& r) {
    r.Zip = s.PortName;
    r.PhoneNumber[0] = s.PreModemString;
    r.Addr1 = s.PostModemString;
    r.City = s.Prefix;
    r.Spare2 = s.DialCommand.mid(2, 2);
    r.Spare6 = static_cast<qint16>(100 * s.VolumeHi + s.VolumeLo);
    r.LogCalls = s.NoModem ? -1 : 0;
    r.RecNo = 1;
}

void ApplyOptionsRecord(const BookRecord& r, Settings& s) {
    // One bit for each of the four logs: 5 is binary 0101 and marks logs 1 and 3 as extended.
    s.LogModeBits = r.Spare5 & 0x0F;
    s.LogTitle = {r.Name.trimmed(), r.Addr1.trimmed(), r.PhoneNumber[1].trimmed(),
                  r.PhoneNumber[2].trimmed()};
    const int appt = LeadingInt(r.Zip);
    s.ApptBook = (appt >= 1 && appt <= 3) ? appt : 1;
    s.TimerBeep = r.LogCalls != 0;
    s.BeepInterval = r.AskJobCode;
    s.RedialDelayText = r.Spare1.trimmed();
    // The number is derived from the text, and only the text is stored back, so whoever changes
    // the delay must change both.
    s.RedialDelay = LeadingNumber(s.RedialDelayText);
    s.CallTimerOn = FlagOf(r.BbsName[0]);
    s.SortLogsByName = FlagOf(r.BbsName[1]);
    s.ShowCalendar = FlagOf(r.BbsName[2]);
    s.CardsEnabled = FlagOf(r.BbsName[3]);
    s.BothSpeedDialers = FlagOf(r.Addr2);
    s.Maximize = FlagOf(r.Spare4);
    s.StayOnTop = FlagOf(r.Special);
    s.LogSeconds = r.Spare6 != 0;
    s.FirstDayOfWeek = LeadingInt(r.Spare2) == 2 ? 2 : 1;
    s.WorldHome = r.PhoneLabel[0].trimmed();
    for (int i = 0; i < 5; ++i) s.WorldCity[i] = r.PhoneLabel[i + 1].trimmed();
    s.WorldOffsets = r.BbsUserId[0].trimmed();
    s.ListMask = r.State.trimmed();
}

void StoreOptionFields(const Settings& s, BookRecord& r) {
    r.Name = s.LogTitle[0];
    r.Addr1 = s.LogTitle[1];
    r.PhoneNumber[1] = s.LogTitle[2];
    r.PhoneNumber[2] = s.LogTitle[3];
    r.Spare5 = static_cast<qint16>(s.LogModeBits & 0x0F);
    r.Spare1 = s.RedialDelayText;
    r.LogCalls = s.TimerBeep ? -1 : 0;
    r.AskJobCode = static_cast<qint16>(s.BeepInterval);
    r.Zip = QString::number(s.ApptBook);
    r.BbsName[0] = Flag(s.CallTimerOn);
    r.BbsName[1] = Flag(s.SortLogsByName);
    r.BbsName[2] = Flag(s.ShowCalendar);
    r.BbsName[3] = Flag(s.CardsEnabled);
    r.Addr2 = Flag(s.BothSpeedDialers);
    r.Spare4 = Flag(s.Maximize);
    r.Special = Flag(s.StayOnTop);
    r.Spare6 = s.LogSeconds ? -1 : 0;
    r.Spare2 = QString::number(s.FirstDayOfWeek);
    r.PhoneLabel[0] = s.WorldHome;
    for (int i = 0; i < 5; ++i) r.PhoneLabel[i + 1] = s.WorldCity[i];
    r.BbsUserId[0] = s.WorldOffsets;
    r.State = s.ListMask;
    r.RecNo = 2;
}

bool RepairOptionsRecord(BookRecord& r) {
    bool changed = false;
    auto repair = [&changed](QString& field, const char* value) {
        if (!IsStoredFlag(field)) {
            field = QString::fromLatin1(value);
            changed = true;
        }
    };
    repair(r.BbsName[1], "-1");
    repair(r.BbsName[2], "0");
    repair(r.BbsName[3], "0");
    repair(r.Addr2, "0");
    return changed;
}

bool CreateSettingsRecords(AppContext& ctx) {
    BookFiles files(ctx);
    BookRecord modem = DefaultModemRecord();
    if (!files.Write(1, modem)) return false;
    if (!files.Write(2, DefaultOptionsRecord(modem))) return false;
    // LoadSettingsRecords takes a count below 2 to mean that the options record is missing, so the
    // count must follow the two writes.
    ctx.book.RecordCount[1] = 2;
    BookRecord back;
    if (!files.Read(1, back)) return false;
    ApplyModemRecord(back, ctx.settings);
    ApplyOptionsRecord(DefaultOptionsRecord(back), ctx.settings);
    return true;
}

bool LoadSettingsRecords(AppContext& ctx) {
    BookFiles files(ctx);
    BookRecord options;
    if (ctx.book.RecordCount[1] < 2) {
        // Only the modem record survived: the options start from their defaults.
        BookRecord modem;
        if (!files.Read(1, modem)) return false;
        options = DefaultOptionsRecord(modem);
    } else if (!files.Read(2, options)) {
        return false;
    }
    // Repair comes before Apply, so that Settings and the rewritten record agree. The record is
    // written back even when nothing needed repair.
    RepairOptionsRecord(options);
    ApplyOptionsRecord(options, ctx.settings);
    options.RecNo = 2;
    if (!files.Write(2, options)) return false;
    if (ctx.book.RecordCount[1] < 2) ctx.book.RecordCount[1] = 2;
    BookRecord modem;
    if (!files.Read(1, modem)) return false;
    ApplyModemRecord(modem, ctx.settings);
    return true;
}

// The callback gets the record as stored, not as Settings has it. RecNo is set after the callback,
// so that it cannot change the number, and nothing is written when the read fails.
bool UpdateSettingsRecord(AppContext& ctx, int r, const std::function<void(BookRecord&)>& change) {
    BookFiles files(ctx);
    const int before = ctx.book.OpenBookNo;
    if (before != 1 && !files.OpenBook(1)) return false;
    BookRecord record;
    bool ok = files.Read(r, record);
    if (ok) {
        change(record);
        record.RecNo = static_cast<qint16>(r);
        ok = files.Write(r, record);
    }
    // If book 1 was open already it stays open; otherwise it is closed and the earlier book, if
    // there was one, is opened again. This happens after a failed read or write too, and the
    // result tells only how the record itself fared.
    if (before != 1) {
        files.CloseBook();
        if (before != 0) files.OpenBook(before);
    }
    return ok;
}

bool SaveModemRecord(AppContext& ctx) {
    return UpdateSettingsRecord(ctx, 1,
                                [&ctx](BookRecord& r) { StoreModemFields(ctx.settings, r); });
}

bool SaveOptionsRecord(AppContext& ctx) {
    return UpdateSettingsRecord(ctx, 2,
                                [&ctx](BookRecord& r) { StoreOptionFields(ctx.settings, r); });
}
