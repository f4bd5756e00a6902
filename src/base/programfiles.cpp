/*
 * Sorts file names into kinds by matching the whole name, so that callers can tell the program's
 * own files from the user's. Both yes/no tests rest on ProgramFileKindOf and share its trimming
 * and its disregard of letter case.
 */
#include "base/programfiles.h"

#include <QRegularExpression>
#include <array>
#include <utility>

ProgramFileKind ProgramFileKindOf(const QString& name) {
    using K = ProgramFileKind;
    // Built once, at the first call, and kept. The anchors make the whole name count:
    // "vokalst3.DAT" is a Book, but "VokaLst6.dat", or a name with a folder before it, gives None.
    static const std::array<std::pair<QRegularExpression, K>, 9> kNames = [] {
        auto pattern = [](const char* p) {
            return QRegularExpression(QLatin1String(p), QRegularExpression::CaseInsensitiveOption);
        };
        return std::array<std::pair<QRegularExpression, K>, 9>{{
            {pattern("^VokaLst[1-5]\\.dat$"), K::Book},
            {pattern("^VokaJbCd\\.Dat$"), K::JobCodes},
            {pattern("^ApptDat[1-3]\\.dat$"), K::Appointments},
            {pattern("^Vokatel[1-4]\\.txt$"), K::Log},
            {pattern("^Vokari\\.ini$"), K::Settings},
            {pattern("^(Vokanote|VokaNte[0-4])\\.txt$"), K::Notes},
            {pattern("^(VokaHelp|VokaRead)\\.hlp$"), K::Help},
            {pattern("^My.*\\.hlp$"), K::UserHelp},
            {pattern("^vokatel\\.lock$"), K::Lock},
        }};
    }();
    const QString bare = name.trimmed();
    for (const QString& work : kWorkFiles) {
        if (bare.compare(work, Qt::CaseInsensitive) == 0) return K::WorkFile;
    }
    for (const auto& [pattern, kind] : kNames) {
        if (pattern.match(bare).hasMatch()) return kind;
    }
    return K::None;
}

bool IsProgramFile(const QString& name) {
    switch (ProgramFileKindOf(name)) {
        case ProgramFileKind::None:
        case ProgramFileKind::UserHelp:
        case ProgramFileKind::WorkFile:
            return false;
        // A kind added to the enum later counts as a program file unless it is listed above.
        default:
            return true;
    }
}

bool IsWorkFile(const QString& name) {
    return ProgramFileKindOf(name) == ProgramFileKind::WorkFile;
}
