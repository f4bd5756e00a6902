#pragma once
// The help viewer: one topic file, the list of its topics (all of them, or
// the main topics only) and the text of the chosen topic. It lives for one
// request; the window shows what it holds and passes the user's actions in.
#include <QString>
#include <QStringList>
#include <vector>

#include "extras/helptopics.h"

class Launcher;
class MessageControl;
class Prompter;

// What the viewer needs of its window.
struct HelpViewerView {
    virtual ~HelpViewerView() = default;
    // The list was rebuilt; `current` is selected (-1: none) and brought into
    // view near the top.
    virtual void ShowTopicList(const QStringList& names, int current) = 0;
    // Selects list entry `row` without rebuilding the list.
    virtual void SelectTopicRow(int row) = 0;
    // The text box shows `text` with `length` characters from `start` selected.
    virtual void ShowTopicText(const QString& text, qsizetype start, qsizetype length) = 0;
    virtual void SelectInText(qsizetype start, qsizetype length) = 0;
    virtual void SetSubTopicsCaption(const QString& caption) = 0;
    virtual void FocusText() = 0;
};

class HelpViewer {
public:
    HelpViewer(Prompter& prompter, MessageControl& messages, Launcher& launcher);

    // Reads the topic file and lists all its topics, the first one selected.
    // False, after saying so, when the file cannot be read.
    bool Load(const QString& fileName, const QString& caption);
    // Selects the first listed topic whose name contains `topic`; the text
    // box selects "<topic>:" the first time it gets the focus.
    void Request(const QString& topic);

    // The window: it receives the current state at once.
    void Attach(HelpViewerView* view);
    // Once visible, every topic shown moves the focus to the text box.
    void SetVisible(bool visible) { visible_ = visible; }

    // The user's actions.
    void SelectTopic(int row);  // a list entry chosen
    void ToggleSubTopics();     // "  No &SubTopics" / "    &SubTopics"
    void ShowSubTopicsHelp();   // "      &Help" > "&Sub Topics"
    void ShowOutputHelp();      // "      &Help" > "&Output Topic"
    void TextFocused();         // the text box got the focus
    void OutputTopic();         // "   &Output Topic"

    const QString& caption() const { return caption_; }
    const QStringList& listedNames() const { return listedNames_; }
    int currentRow() const { return currentRow_; }
    const QString& shownText() const { return shownText_; }
    bool showSubTopics() const { return showSubTopics_; }
    const QString& subTopicsCaption() const { return subTopicsCaption_; }
    const QString& requestedTopic() const { return requested_; }
    const HelpTopicFile& file() const { return file_; }

    static inline const QString kOutputFile = QStringLiteral("Voka.Tmp");

private:
    // Lists the topics again; `keep` (a topic of the file) stays selected
    // when it is listed, else the first entry is.
    void RebuildList(int keep);
    void Display(int row, bool mayListAll);
    void ListAllTopics();
    void SelectFirstContaining(const QString& wanted, bool mayListAll);

    Prompter& prompter_;
    MessageControl& messages_;
    Launcher& launcher_;
    HelpViewerView* view_ = nullptr;
    HelpTopicFile file_;
    QString caption_;
    QString requested_;
    bool showSubTopics_ = true;
    bool visible_ = false;
    QString subTopicsCaption_ = QStringLiteral("  No &SubTopics");
    std::vector<int> listed_;  // topics of the file, in list order
    QStringList listedNames_;
    int currentRow_ = -1;
    QString shownText_;
    qsizetype nameLength_ = 0;  // the topic's name, selected when it is shown
};
