#pragma once
// Help topic files: plain text in which each topic starts with a line
// ".TOPIC:", followed by the topic's name and a ":". A name that begins with
// a blank is a sub-topic. A topic's text runs from its name to the next
// marker, or to the end of the file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The help files by their selector.
namespace HelpFile {
inline constexpr int kMain = 1;  // VokaHelp.hlp
inline constexpr int kRead = 2;  // VokaRead.hlp
inline constexpr int kUser = 4;  // a "My*.hlp" file the user chooses
inline const QString kMainName = QStringLiteral("VokaHelp.hlp");
inline const QString kReadName = QStringLiteral("VokaRead.hlp");
inline const QString kUserPattern = QStringLiteral("My*.hlp");

// The file of selector 1 or 2; empty for any other.
QString NameOf(int file);
}  // namespace HelpFile

// The help file that holds `topic` as the program's Help buttons and menu
// items ask for it; the main file for a topic no caller names.
int HelpFileOfTopic(const QString& topic);

struct HelpTopicRef {
    const char* topic;
    int file;
};
// Every topic the program asks for, with its file.
const std::vector<HelpTopicRef>& HelpTopicTable();

struct HelpTopic {
    QString name;             // as written; a leading blank marks a sub-topic
    qsizetype textStart = 0;  // where the name, without its leading blanks, begins
    qsizetype textEnd = 0;    // the next marker, or the end of the text
    bool IsSubTopic() const { return name.startsWith(QLatin1Char(' ')); }
};

class HelpTopicFile {
public:
    HelpTopicFile() = default;
    // `text` with "\n" line ends (see Decode).
    explicit HelpTopicFile(QString text);

    // The bytes of a topic file as text: Windows-1252, CR LF and lone CR
    // turned into "\n".
    static QString Decode(const QByteArray& bytes);

    const QString& text() const { return text_; }
    // All topics in file order, found in one pass over the text.
    const std::vector<HelpTopic>& topics() const { return topics_; }

    // What the viewer shows for topic `index`: its text from the name on,
    // then 45 blanks and "--- End of Topic ---".
    QString TopicText(int index) const;

    static inline const QString kMarker = QStringLiteral(".TOPIC:");
    static inline const QString kEndMarker = QStringLiteral("--- End of Topic ---");

private:
    QString text_;
    std::vector<HelpTopic> topics_;
};

// The first of `names` that contains `wanted` with its leading blanks removed
// (letter case counts); -1 when none does.
int FirstContaining(const QStringList& names, const QString& wanted);
