/*
 * Reads the kernel's /proc text and turns it into the figures of a SystemReport. ReadSystemReport
 * does the reading and hands plain text to the parsing functions, which touch no files themselves.
 * A file that can't be opened gives empty text, so free memory becomes 0 and the coprocessor
 * answer rests on the architecture alone.
 */
#include "extras/systemreport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

QString ReadText(const QString& path) {
    QFile f(path);
    // /proc files report no size: read until the end.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    return QString::fromLatin1(f.readAll());
}

// The key must begin a line and be followed by a colon. It goes into the pattern unescaped, so
// pass plain names only.
std::optional<qint64> MeminfoKb(const QString& meminfo, const QString& key) {
    const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(key),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(meminfo);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toLongLong();
}

}  // namespace

QString FreeMemoryText(qint64 freeBytes) {
    // Division drops the remainder, so 2047 bytes give "1 KB"; a negative count shows as "0 KB".
    return QString::number(std::max<qint64>(0, freeBytes) / 1024) + QStringLiteral(" KB");
}

QString CoprocessorText(bool present) {
    return present ? QStringLiteral("Present") : QStringLiteral("None");
}

qint64 FreeBytesFromMeminfo(const QString& meminfo) {
    const std::optional<qint64> kb = MeminfoKb(meminfo, QStringLiteral("MemAvailable"));
    // A line of "MemAvailable: 2048 kB" gives 2097152 bytes; with neither key found the result is
    // 0.
    return 1024 * kb.value_or(MeminfoKb(meminfo, QStringLiteral("MemFree")).value_or(0));
}

// The word boundaries demand a whole word: "fpu_exception" alone doesn't count as "fpu".
bool HasCoprocessor(const QString& cpuinfo, const QString& architecture) {
    // x86 lists "fpu" among its flags; ARM lists "fp" (or "vfp") among its features.
    const QRegularExpression re(
        QStringLiteral("^(flags|Features)\\s*:.*\\b(fpu|fp|vfp|vfpv\\d)\\b"),
        QRegularExpression::MultilineOption);
    if (re.match(cpuinfo).hasMatch()) return true;
    // Every 64-bit x86 and ARM processor has one, whatever the file says.
    return architecture == u"x86_64" || architecture == u"arm64";
}

SystemReport ReadSystemReport() {
    SystemReport r;
    r.modeText = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() +
                 QStringLiteral(" on ") + QSysInfo::currentCpuArchitecture();
    r.freeBytes = FreeBytesFromMeminfo(ReadText(QStringLiteral("/proc/meminfo")));
    r.coprocessor = HasCoprocessor(ReadText(QStringLiteral("/proc/cpuinfo")),
                                   QSysInfo::currentCpuArchitecture());
    return r;
}
