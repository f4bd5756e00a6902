/*
 * Finds the notes file named in an entry's remarks and creates it on demand. EntryNotesNameOf
 * sorts the name into none, refused, reserved or usable without touching the disk. EnsureNotesFile
 * then resolves a name and makes the file if it is missing.
 */
#include "books/entrynotes.h"

#include <QFile>
#include <QFileInfo>

#include "base/programfiles.h"
#include "platform/files.h"
#include "platform/prompter.h"

namespace {

// An empty token passes; the caller sorts that case out.
bool IsBareName(const QString& token) {
    if (token.startsWith(u'.') || token.startsWith(u'-')) return false;
    for (QChar c : token) {
        if (c.unicode() < 32 || c == u'/' || c == u'\\' || c == u'*' || c == u'?') return false;
    }
    return true;
}

}  // namespace

EntryNotesName EntryNotesNameOf(const QString& remarks) {
    const qsizetype tilde = remarks.indexOf(u'~');
    if (tilde < 0) return {};
    QString token = remarks.mid(tilde + 1);
    const qsizetype blank = token.indexOf(u' ');
    if (blank >= 0) token.truncate(blank);
    // Tested before the cut at the dot, so "a.b/c" is refused instead of passing as "a".
    // "~smith.doc x" becomes "smith.doc", then "smith", and gives "smith.txt".
    const bool bare = IsBareName(token);
    const qsizetype dot = token.indexOf(u'.');
    if (dot >= 0) token.truncate(dot);
    if (bare && token.isEmpty()) return {};
    if (!bare || token.size() > kMaxNotesNameLength) return {EntryNotesName::Kind::Refused, {}};
    const QString fileName = token + QStringLiteral(".txt");
    // The other notes files are notes too: an entry may share them.
    const ProgramFileKind kind = ProgramFileKindOf(fileName);
    if (kind != ProgramFileKind::None && kind != ProgramFileKind::Notes)
        return {EntryNotesName::Kind::Reserved, fileName};
    return {EntryNotesName::Kind::Name, fileName};
}

bool EnsureNotesFile(const QString& fileName, Prompter& prompter, QString* onDisk) {
    const QString name = ResolveFile(fileName);
    if (onDisk) *onDisk = name;
    QString why = NotRegularReason(name);
    if (why.isEmpty()) {
        if (QFileInfo(name).isFile()) return true;
        QFile file;
        // NewOnly makes the open fail if the file has appeared since the test above, so existing
        // notes are not emptied.
        if (OpenDataFile(file, name, QIODevice::WriteOnly | QIODevice::NewOnly, &why)) return true;
    }
    prompter.Refuse(QStringLiteral("Unable to create ") + name + QStringLiteral(": ") + why);
    return false;
}
