/*
 * Reads the number at the start of a text and ignores what follows. LeadingNumber finds the
 * longest plain decimal prefix and converts it; LeadingInt cuts off its fraction and clamps it to
 * int.
 */
#include "platform/numbers.h"

#include <climits>
#include <cmath>

namespace {
bool IsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}
}  // namespace

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    // Requires a digit on either side of the point: ".5" gives 0.5 and "5." gives 5, but "-" and
    // "." give 0. Exponents are not read, so "1e5" gives 1.
    bool digits = false;
    while (i < n && IsDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return 0.0;
    // An overflow comes back as an infinity, which LeadingInt clamps.
    return text.mid(start, i - start).toDouble();
}

int LeadingInt(QStringView text) {
    const double value = std::trunc(LeadingNumber(text));
    // Clamped before the cast, since converting a double outside int's range is undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
