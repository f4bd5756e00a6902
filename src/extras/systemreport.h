#pragma once
// The About window's report on the running system.
#include <QString>

struct SystemReport {
    QString modeText;          // the system and processor, e.g. "Linux 6.1.0 on x86_64"
    qint64 freeBytes = 0;      // memory available to programs
    bool coprocessor = false;  // a floating-point unit
};

// "1023" bytes give "0 KB": whole kilobytes, never wrapped at 16 bits.
QString FreeMemoryText(qint64 freeBytes);
QString CoprocessorText(bool present);  // "Present" or "None"

// Free memory from the text of /proc/meminfo (MemAvailable, else MemFree), in bytes.
qint64 FreeBytesFromMeminfo(const QString& meminfo);
// Whether the text of /proc/cpuinfo shows a floating-point unit on `architecture`.
bool HasCoprocessor(const QString& cpuinfo, const QString& architecture);

// Read afresh from this system each time.
SystemReport ReadSystemReport();
