#pragma once
// The notes file that an entry names in its remarks: a tilde followed by a
// bare file name of up to eight characters, kept as that name with ".txt" in
// the data directory.
#include <QString>

class Prompter;

struct EntryNotesName {
    enum class Kind { None, Refused, Reserved, Name };
    Kind kind = Kind::None;
    QString fileName;  // "smith.txt" for Kind::Name; the program's file for Kind::Reserved
};

inline constexpr int kMaxNotesNameLength = 8;

// The name is the text after the first "~", cut before its first blank and
// its first ".". Remarks without "~", or a "~" followed by no name, name
// nothing. A name that is too long is refused; so is one that is no bare
// name (a path separator, a leading "." or "-", a wildcard or a control
// character), since record text can come from an import file. A name the
// program keeps a file of its own under (a work file, a book, a log, ...) is
// Reserved: notes kept there would be deleted or would spoil that file.
EntryNotesName EntryNotesNameOf(const QString& remarks);

// Creates the file empty when it does not exist (in any letter case); false
// after telling the user why it could not be made. Gives the name on disk.
bool EnsureNotesFile(const QString& fileName, Prompter& prompter, QString* onDisk);
