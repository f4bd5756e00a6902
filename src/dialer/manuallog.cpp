/*
 * Builds the opening state of the manual logging window from the stored choices and the main
 * window's texts, and writes the source and target back. Values are checked on reading, not on
 * storing.
 */
#include "dialer/manuallog.h"

#include "base/appcontext.h"
#include "platform/numbers.h"

namespace {

const QString kSection = QStringLiteral("InLogOptions");
constexpr int kBufferSize = 2;  // one digit comes back

// A value outside 1 to `highest` becomes 1. A stored 5 is kept for the source, where 5 is the
// highest, but gives 1 for the target, which ends at 4.
int StoredChoice(const AppContext& ctx, const QString& key, int highest) {
    const int value = LeadingInt(ctx.ini.Read(kSection, key, kBufferSize));
    return value >= 1 && value <= highest ? value : 1;
}

}  // namespace

ManualLogSetup ReadManualLogSetup(const AppContext& ctx, bool fromNameSelection,
                                  bool booksPickEntries) {
    ManualLogSetup setup;
    setup.source = StoredChoice(ctx, QStringLiteral("InBook"), kTypedNameSource);
    setup.target = StoredChoice(ctx, QStringLiteral("OutBook"), 4);
    setup.booksPickEntries = booksPickEntries;
    // Any one of the three conditions enables typing. Source 2 leaves the boxes disabled only if
    // the window was opened from a name selection and books pick entries.
    setup.typedName = setup.source == kTypedNameSource || !fromNameSelection || !booksPickEntries;
    setup.name = ctx.main.nameText;
    setup.number = ctx.main.numberText;
    setup.jobCode = ctx.call.JobCodeWanted;
    return setup;
}

bool StoreManualLogOptions(AppContext& ctx, const ManualLogChoice& choice) {
    const bool ok =
        ctx.ini.WriteKeys(kSection, {{QStringLiteral("InBook"), QString::number(choice.source)},
                                     {QStringLiteral("OutBook"), QString::number(choice.target)}});
    if (!ok) ctx.prompter.Inform(QStringLiteral("Unable to write Log Options to file"));
    return ok;
}
