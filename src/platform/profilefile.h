#pragma once
// The settings file (Vokari.ini): sections and keys in the style of the
// private-profile functions. Sections and keys match without regard to case;
// a value read through a buffer of n characters comes back with at most n - 1
// of them; a write keeps every other section, key, comment and line as it was
// and replaces the file whole and atomically. The file is read afresh at every
// call, so edits made by hand between calls are seen.
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// One section's lines as they stood when it was read: for a caller that reads
// many keys of it at one moment, which would otherwise read the file once a key.
class ProfileSection {
public:
    // The same answers as ProfileFile's for a key of this section.
    std::optional<QString> Lookup(QStringView key, int bufferSize) const;
    QString Read(QStringView key, int bufferSize) const;
    QString ReadOr(QStringView key, int bufferSize, const QString& fallback) const;

private:
    friend class ProfileFile;
    QList<QString> lines_;  // the body of the section, without its header
};

class ProfileFile {
public:
    explicit ProfileFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    // The value of the key, or nothing when the key (or the section, or the
    // file) is absent. Blanks around the value and one pair of enclosing
    // quotes are removed, then it is cut to bufferSize - 1 characters.
    std::optional<QString> Lookup(QStringView section, QStringView key, int bufferSize) const;
    // The private-profile read with an empty default: an absent key reads as "".
    QString Read(QStringView section, QStringView key, int bufferSize) const;
    // The read as the settings stores use it: a returned length of 0 counts as
    // missing and gives `fallback`.
    QString ReadOr(QStringView section, QStringView key, int bufferSize,
                   const QString& fallback) const;
    // The section read once (empty when it or the file is absent).
    ProfileSection ReadSection(QStringView section) const;

    // False, with the reason, when the file is there but cannot be read (a
    // link, a special file, one too large): nothing is then read from it or
    // written to it.
    bool Readable(QString* why = nullptr) const;

    // False when the file cannot be written; the old file is then unchanged.
    // Line ends inside the value become blanks, as they would end the line.
    bool Write(QStringView section, QStringView key, const QString& value);
    // Several keys of one section in one rewrite of the file: all or none.
    bool WriteKeys(QStringView section, const QList<std::pair<QString, QString>>& keys);
    // Keys of several sections in one rewrite: all or none.
    using SectionKeys = std::pair<QString, QList<std::pair<QString, QString>>>;
    bool WriteSections(const QList<SectionKeys>& sections);
    bool RemoveKey(QStringView section, QStringView key);
    bool RemoveSection(QStringView section);

private:
    QString fileName_;
};
