/*
 * Looks up, matches, deletes and moves files by name without regard to letter case, and writes
 * whole buffers to a device. A name is split at its last slash; only the part after it is compared
 * with the directory's listing, so folder names must be spelled as the file system has them.
 * Nothing is cached: a look-up that needs the listing reads it anew. Deleting and moving first
 * turn the name given into the spelling found on disk, and a failure returns false with the
 * reason.
 */
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/datafile.h"
#include "platform/prompter.h"

namespace {

struct SplitName {
    QString dirPrefix;  // up to and including the last '/', empty for a bare name
    QString fileName;
};

// The two parts joined give the name back: "a/b/C.txt" becomes "a/b/" and "C.txt".
SplitName Split(const QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {QString(), name};
    return {name.left(slash + 1), name.mid(slash + 1)};
}

QStringList FilesIn(const QString& dirPrefix) {
    QDir dir(dirPrefix.isEmpty() ? QStringLiteral(".") : dirPrefix);
    // System adds dangling links and special files, so these are found in another case too.
    QStringList names = dir.entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end());  // plain code-unit order, independent of the locale
    return names;
}

// exists() follows a link and is false for a dangling one, which still occupies its name.
bool IsPresent(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString Reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Only * and ? are wildcards; everything else, brackets included, is literal.
QRegularExpression WildcardRegex(const QString& pattern) {
    QString re;
    QString literal;
    // Literal text is escaped in whole runs, which keeps surrogate pairs together: "a[1]*" becomes
    // "a\[1\].*".
    auto flush = [&] {
        re += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            flush();
            re += c == QLatin1Char('*') ? QStringLiteral(".*") : QStringLiteral(".");
        } else {
            literal += c;
        }
    }
    flush();
    return QRegularExpression(
        QRegularExpression::anchoredPattern(re),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

bool HasWildcard(const QString& pattern) {
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

}  // namespace

QString ResolveFile(const QString& name) {
    const SplitName parts = Split(name);
    if (parts.fileName.isEmpty() || QFileInfo(name).isFile()) return name;
    // The listing is sorted, so the choice is stable: "data" finds "DATA" before "Data" when both
    // exist.
    for (const QString& candidate : FilesIn(parts.dirPrefix)) {
        if (candidate.compare(parts.fileName, Qt::CaseInsensitive) == 0)
            return parts.dirPrefix + candidate;
    }
    return name;
}

bool FileExists(const QString& pattern) {
    // Wildcards in the folder part also lead to MatchFiles, which takes them literally there.
    if (!HasWildcard(pattern)) return QFileInfo(ResolveFile(pattern)).isFile();
    return !MatchFiles(pattern).isEmpty();
}

QStringList MatchFiles(const QString& pattern) {
    const SplitName parts = Split(pattern);
    if (parts.fileName.isEmpty()) return {};
    const QRegularExpression re = WildcardRegex(parts.fileName);
    QStringList out;
    for (const QString& candidate : FilesIn(parts.dirPrefix)) {
        if (re.match(candidate).hasMatch()) out << parts.dirPrefix + candidate;
    }
    return out;
}

bool RemoveFile(const QString& name, QString* error) {
    const QString path = ResolveFile(name);
    if (!IsPresent(path)) return true;
    QFile file(path);
    // A failed removal still counts as success if the file has vanished meanwhile.
    if (file.remove() || !IsPresent(path)) return true;
    SetError(error, file.errorString());
    return false;
}

bool RenameFile(const QString& from, const QString& to, QString* error) {
    const QString source = ResolveFile(from);
    if (!IsPresent(source)) {
        SetError(error, Reason(ENOENT));
        return false;
    }
    const QString target = ResolveFile(to);
    // Changing only the letter case of a name is not a clash with itself.
    const bool sameFile = IsPresent(target) && QFileInfo(source).canonicalFilePath() ==
                                                   QFileInfo(target).canonicalFilePath();
    if (IsPresent(target) && !sameFile) {
        SetError(error, Reason(EEXIST));
        return false;
    }
    // The target is `to` as typed, not the resolved spelling: renaming "a.txt" to "A.txt" resolves
    // to "a.txt", and a rename onto itself would change nothing.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(to).constData()) !=
        0) {
        SetError(error, Reason(errno));
        return false;
    }
    SyncDirectoryOf(to);
    return true;
}

bool ReplaceFile(const QString& from, const QString& to, QString* error) {
    const QString source = ResolveFile(from);
    if (!IsPresent(source)) {
        SetError(error, Reason(ENOENT));
        return false;
    }
    const QString target = ResolveFile(to);
    // Using the resolved spelling replaces an existing "DATA.TXT" when `to` is "data.txt", instead
    // of leaving two files that differ only in case.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
        0) {
        SetError(error, Reason(errno));
        return false;
    }
    SyncDirectoryOf(target);
    return true;
}

bool WriteAll(QFileDevice& file, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        // Zero counts as failure, or the loop might never end. If 6 of 10 bytes are taken, the
        // next pass offers the remaining 4.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The leading dot rule also refuses "." and ".."; an empty name passes.
bool IsBareFileName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.') &&
           !name.startsWith(u'-');
}

QString NotBareFileNameText(const QString& name, const QString& what) {
    // Both values go in with one arg() call, so a "%2" inside the name stays as typed.
    return QStringLiteral(
               "The name %1 must not hold \"/\" or \"\\\", nor start with \".\" or "
               "\"-\": the %2 goes into the data directory.")
        .arg(Excerpt(name), what);
}
