/*
 * Matches a bare file name against one anchored pattern, so a longer name that merely contains a
 * listed one does not count.
 */
#include "app/programfiles.h"

#include <QRegularExpression>

bool IsProgramFile(const QString& name) {
    static const QRegularExpression kNames(
        QStringLiteral("^(VokaLst[1-5]\\.dat|VokaJbCd\\.Dat|ApptDat[1-3]\\.dat|Vokatel[1-4]\\.txt|"
                       "Vokari\\.ini|Vokanote\\.txt|VokaNte[0-4]\\.txt|VokaHelp\\.hlp|"
                       "VokaRead\\.hlp|vokatel\\.lock)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Outer blanks are dropped first, so " vokahelp.hlp " still matches.
    return kNames.match(name.trimmed()).hasMatch();
}
