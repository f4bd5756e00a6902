#pragma once
// The lenient number conversion of the stored formats: the leading number of
// the text (blanks before it skipped), else 0. "12ab" gives 12, "-1" gives -1,
// "3.4.9" gives 3.4, "x" gives 0.
#include <QString>

double LeadingNumber(QStringView text);
// The same, as a whole number (the fraction dropped), clamped to int.
int LeadingInt(QStringView text);
