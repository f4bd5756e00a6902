#pragma once
// Settings records 1 (modem) and 2 (options) of book 1, in the layout of the
// address-book record with its fields reused.
#include <functional>

#include "base/bookrecord.h"

struct AppContext;
struct Settings;

// The record-1 defaults: everything blank or 0 but the dial mode "DT", the
// version, the no-modem flag -1 and the volume 3.
BookRecord DefaultModemRecord();
// Record 2 at creation: a copy of record 1 with the option defaults set.
BookRecord DefaultOptionsRecord(const BookRecord& modemRecord);

// Field mapping between the records and Settings.
void ApplyModemRecord(const BookRecord& record, Settings& settings);
void StoreModemFields(const Settings& settings, BookRecord& record);
void ApplyOptionsRecord(const BookRecord& record, Settings& settings);
void StoreOptionFields(const Settings& settings, BookRecord& record);
// Replaces option flags holding neither "0" nor "-1"; true when anything changed.
bool RepairOptionsRecord(BookRecord& record);

// With book 1 open and empty: writes both records with their defaults and
// reads record 1 back.
bool CreateSettingsRecords(AppContext& ctx);
// With book 1 open and holding records: reads record 2, repairs and rewrites
// it, then reads record 1.
bool LoadSettingsRecords(AppContext& ctx);
// Reads settings record `r` of book 1, lets `change` alter it and writes it
// back, with book 1 open for the moment; the book open before is put back.
bool UpdateSettingsRecord(AppContext& ctx, int r, const std::function<void(BookRecord&)>& change);

// Read record 1 (or 2), replace its modem (or option) fields from Settings,
// write it back. Book 1 is opened for this; the book open before is reopened.
bool SaveModemRecord(AppContext& ctx);
bool SaveOptionsRecord(AppContext& ctx);
