/*
 * Holds the state of one help request: the parsed file, the listed topics, the chosen row and its
 * text. Load comes first, then Request; both work without a view, and Attach later hands the
 * result to a window. A change of listing or topic ends in Display, which stores the new state
 * before telling the view. listed_ and listedNames_ run in parallel, and listed_ turns a list row
 * into a topic index of the file.
 */
#include "extras/helpviewer.h"

#include "base/messagecontrol.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

namespace {

const QString kToWordProcessor = QStringLiteral(
    "The text of the selected topic will be placed into the Windows Write program.  From here "
    "it may be printed, saved to another file, or otherwise manipulated.");
const QString kCloseItFirst =
    QStringLiteral("You must first close the open file in the Write program.");

}  // namespace

HelpViewer::HelpViewer(Prompter& prompter, MessageControl& messages, Launcher& launcher)
    : prompter_(prompter), messages_(messages), launcher_(launcher) {}

bool HelpViewer::Load(const QString& fileName, const QString& caption) {
    QByteArray bytes;
    // A help file is a few tens of kilobytes; this is far beyond any.
    WholeRead rules;
    rules.maxBytes = qint64(16) << 20;
    if (!ReadWholeFile(fileName, &bytes, nullptr, rules)) {
        prompter_.Inform(QStringLiteral("Can't find help file <") + fileName + QLatin1Char('>') +
                         QLatin1Char('\r') +
                         QStringLiteral("Must be in Vokari Directory and not opened by another "
                                        "program!"));
        return false;
    }
    // Reached only after a successful read, so a failed Load leaves the viewer's state as it was.
    file_ = HelpTopicFile(HelpTopicFile::Decode(bytes));
    caption_ = caption;
    showSubTopics_ = true;
    RebuildList(-1);
    return true;
}

void HelpViewer::Request(const QString& topic) {
    // Kept until TextFocused uses it, even when no listed name matches.
    requested_ = topic;
    SelectFirstContaining(topic, true);
}

void HelpViewer::Attach(HelpViewerView* view) {
    view_ = view;
    if (!view_) return;
    view_->SetSubTopicsCaption(subTopicsCaption_);
    view_->ShowTopicList(listedNames_, currentRow_);
    view_->ShowTopicText(shownText_, 0, nameLength_);
}

void HelpViewer::SelectTopic(int row) {
    Display(row, true);
}

void HelpViewer::ToggleSubTopics() {
    showSubTopics_ = !showSubTopics_;
    subTopicsCaption_ =
        showSubTopics_ ? QStringLiteral(" No &SubTopics") : QStringLiteral("    &SubTopics");
    if (view_) view_->SetSubTopicsCaption(subTopicsCaption_);
    // The row is turned into a topic index here, because row numbers change their meaning once
    // listed_ is rebuilt.
    RebuildList(currentRow_ >= 0 ? listed_[static_cast<size_t>(currentRow_)] : -1);
}

void HelpViewer::ListAllTopics() {
    if (!showSubTopics_) ToggleSubTopics();
}

void HelpViewer::ShowSubTopicsHelp() {
    // The search sees listed names only, so a sub-topic could not be found in the short list.
    ListAllTopics();
    SelectFirstContaining(QStringLiteral("Display SubTopics"), true);
}

void HelpViewer::ShowOutputHelp() {
    SelectFirstContaining(QStringLiteral("OutPut Topic"), true);
}

void HelpViewer::SelectFirstContaining(const QString& wanted, bool mayListAll) {
    const int row = FirstContaining(listedNames_, wanted);
    if (row < 0) return;
    if (view_) view_->SelectTopicRow(row);
    Display(row, mayListAll);
}

// With topics "A", " B" and "C" the short list has listed_ = {0, 2}, so row 1 means topic 2;
// listing all again with `keep` 2 selects row 2. `keep` counts only while sub-topics are listed:
// switching to the short list selects its first entry.
void HelpViewer::RebuildList(int keep) {
    listed_.clear();
    listedNames_.clear();
    const std::vector<HelpTopic>& topics = file_.topics();
    int row = -1;
    for (size_t i = 0; i < topics.size(); ++i) {
        if (!showSubTopics_ && topics[i].IsSubTopic()) continue;
        if (showSubTopics_ && static_cast<int>(i) == keep) row = static_cast<int>(listed_.size());
        listed_.push_back(static_cast<int>(i));
        listedNames_ << topics[i].name;
    }
    if (row < 0 && !listed_.empty()) row = 0;
    if (view_) view_->ShowTopicList(listedNames_, row);
    // The list's own choice of an entry never switches the listing again.
    Display(row, false);
}

void HelpViewer::Display(int row, bool mayListAll) {
    if (row < 0 || row >= static_cast<int>(listed_.size())) {
        // A file without topics ends here too, with row -1.
        currentRow_ = -1;
        shownText_.clear();
        nameLength_ = 0;
        if (view_) view_->ShowTopicText(shownText_, 0, 0);
        return;
    }
    // Set before the ListAllTopics below, since ToggleSubTopics reads it to keep this topic
    // selected.
    currentRow_ = row;
    const int topic = listed_[static_cast<size_t>(row)];
    // The text is taken from the topic's own place in the file, so a name
    // that also occurs inside an earlier topic's text still shows its topic.
    shownText_ = file_.TopicText(topic);
    // The shown text starts after the name's leading blanks, so the trimmed length fits it: "
    // Colors" selects 6 characters.
    nameLength_ = file_.topics()[static_cast<size_t>(topic)].name.trimmed().size();
    if (view_) view_->ShowTopicText(shownText_, 0, nameLength_);

    // A main topic chosen from the short list brings its sub-topics into view.
    const bool followed = topic + 1 < static_cast<int>(file_.topics().size());
    // The last topic of the file has nothing after it to reveal. The relisting calls Display again
    // with mayListAll false, which ends the recursion; that call has already sent the text and the
    // focus, hence the return.
    if (mayListAll && !showSubTopics_ && followed) {
        ListAllTopics();
        return;
    }
    if (visible_ && view_) view_->FocusText();
}

void HelpViewer::TextFocused() {
    if (requested_.isEmpty()) return;
    // A request for "Speed Keys" looks for "Speed Keys:" and, found at 0, selects 11 characters,
    // colon included. The request is cleared whether or not it is found, so later focus changes
    // leave the user's selection alone.
    const QString wanted = requested_.trimmed() + QLatin1Char(':');
    requested_.clear();
    const qsizetype at = shownText_.indexOf(wanted);
    if (at >= 0 && view_) view_->SelectInText(at, wanted.size());
}

void HelpViewer::OutputTopic() {
    // A true result ends the output before the file is touched.
    if (messages_.ShowMessage(kToWordProcessor, MessageNo::kHelpToWrite)) return;
    QString body = shownText_;
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray bytes = Ansi::Encode(body) + "\r\n";
    // The old file goes first; if it can't be removed, nothing is written and the user is told to
    // close it.
    if (!RemoveFile(kOutputFile) || !WriteFileAtomically(kOutputFile, bytes)) {
        prompter_.Inform(kCloseItFirst);
        return;
    }
    QString error;
    if (!launcher_.OpenInWordProcessor(kOutputFile, &error)) prompter_.Refuse(error);
}
