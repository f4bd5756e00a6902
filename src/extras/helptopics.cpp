/*
 * Maps topics to help files and splits a decoded topic file into named stretches of text. Decode
 * has to run first, because the parser looks for "\n" alone; the constructor then records offsets
 * into its own text, and TopicText cuts the pieces out by them. HelpFileOfTopic wants a whole
 * name, while FirstContaining accepts part of one.
 */
#include "extras/helptopics.h"

#include "platform/codec.h"

namespace HelpFile {

QString NameOf(int file) {
    switch (file) {
        case kMain:
            return kMainName;
        case kRead:
            return kReadName;
        default:
            return {};
    }
}

}  // namespace HelpFile

const std::vector<HelpTopicRef>& HelpTopicTable() {
    using namespace HelpFile;
    static const std::vector<HelpTopicRef> table{
        {"Speed Keys", kMain},
        {"GETTING STARTED", kMain},
        {"DISCLAIMER", kRead},
        {"OVERVIEW", kRead},
        {"OverView", kRead},
        {"Calendar", kRead},
        {"Change Colors", kRead},
        {"Search Books", kRead},
        {"World Clock", kRead},
        {"VendInfo", kRead},
        {"Vokari Version Changes", kRead},
        {"Speed Dialing", kRead},
        {"Calling Card", kRead},
        {"Vokari Options", kMain},
        {"Other Programs", kRead},
        {"N(otes)", kMain},
        {"Select Delete Range", kRead},
        {"Alarm", kMain},
        {"Change System Time", kMain},
        {"Add Name", kMain},
        {"Job Codes", kMain},
        {"Print Envelopes", kMain},
        {"Com Port Setup", kMain},
        {"Password", kMain},
    };
    return table;
}

// Blanks around the topic are ignored but letter case counts, so "OVERVIEW" and "OverView" need
// separate entries in the table.
int HelpFileOfTopic(const QString& topic) {
    const QString wanted = topic.trimmed();
    for (const HelpTopicRef& ref : HelpTopicTable()) {
        if (wanted == QLatin1String(ref.topic)) return ref.file;
    }
    return HelpFile::kMain;
}

QString HelpTopicFile::Decode(const QByteArray& bytes) {
    QString text = Ansi::Decode(bytes);
    // CR LF pairs go first: "a\r\nb\rc" becomes "a\nb\nc", while replacing single CRs first would
    // leave an empty line between a and b.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// In ".TOPIC:\nA:\nx\n.TOPIC:\nB:\ny" the first marker is at 0, its name starts at 8 and the colon
// is at 9; the second marker, at 13, becomes the end of A, whose text is then "A:\nx\n".
HelpTopicFile::HelpTopicFile(QString text) : text_(std::move(text)) {
    // One pass: each marker is looked for once, from the end of the name
    // before it, so a large file costs no more than reading it.
    const qsizetype size = text_.size();
    qsizetype from = 0;
    while (from < size) {
        const qsizetype marker = text_.indexOf(kMarker, from);
        if (marker < 0) break;
        // Done before the new name is checked, so a marker with no name or colon after it still
        // ends the topic before it.
        if (!topics_.empty()) topics_.back().textEnd = marker;

        // The name stands on the line after the marker; a file written with
        // the name on the marker's own line is read as well.
        qsizetype nameStart = marker + kMarker.size();
        const qsizetype lineEnd = text_.indexOf(QLatin1Char('\n'), nameStart);
        if (lineEnd >= 0 &&
            QStringView(text_).sliced(nameStart, lineEnd - nameStart).trimmed().isEmpty())
            nameStart = lineEnd + 1;
        if (nameStart >= size) break;
        const qsizetype colon = text_.indexOf(QLatin1Char(':'), nameStart);
        if (colon < 0) break;

        HelpTopic topic;
        topic.name = text_.mid(nameStart, colon - nameStart);
        // Only the offset skips the blanks; the name keeps them, since IsSubTopic looks at the
        // first one.
        topic.textStart = nameStart;
        while (topic.textStart < colon && text_.at(topic.textStart).isSpace()) ++topic.textStart;
        topic.textEnd = size;
        topics_.push_back(std::move(topic));
        from = colon + 1;
    }
}

QString HelpTopicFile::TopicText(int index) const {
    // An index outside the list gives an empty string, without the end marker.
    if (index < 0 || index >= static_cast<int>(topics_.size())) return {};
    const HelpTopic& t = topics_[static_cast<size_t>(index)];
    return text_.mid(t.textStart, t.textEnd - t.textStart) + QString(45, QLatin1Char(' ')) +
           kEndMarker;
}

// "  Alarm" is searched as "Alarm" and so also finds " Alarm". An empty or all-blank `wanted` is
// contained in every name and gives 0, or -1 when there are no names.
int FirstContaining(const QStringList& names, const QString& wanted) {
    qsizetype blanks = 0;
    while (blanks < wanted.size() && wanted.at(blanks) == QLatin1Char(' ')) ++blanks;
    const QStringView needle = QStringView(wanted).sliced(blanks);
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).contains(needle)) return i;
    }
    return -1;
}
