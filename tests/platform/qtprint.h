/*
 * Gives GoogleTest overloads that it finds by argument type: a text prints in quotes as UTF-8,
 * bytes print in quotes with escapes, and a list prints in braces with each element handed to the
 * text overload.
 */
#pragma once
// Readable failure output for Qt text and bytes: GoogleTest would otherwise
// print them as lists of raw objects.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"';
    for (char c : b) {
        // Unsigned keeps bytes from 0x80 up positive, so both digit lookups stay in range: 0xE9
        // prints as \xE9.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            *os << "\\r";
        else if (u == '\n')
            *os << "\\n";
        else if (u == '"' || u == '\\')
            *os << '\\' << c;
        else if (u >= 0x20 && u < 0x7F)
            *os << c;
        else
            *os << "\\x"
                << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
    }
    *os << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
