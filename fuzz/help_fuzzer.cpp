// The help topic parser and the viewer's topic list on arbitrary topic
// files: the file is parsed, loaded into the viewer, and the viewer is then
// driven through a sequence of the user's actions chosen by the input.
#include "base/messagecontrol.h"
#include "extras/helptopics.h"
#include "extras/helpviewer.h"
#include "fuzzsupport.h"
#include "platform/files.h"
#include "platform/profilefile.h"

namespace {

void CheckTopics(const HelpTopicFile& file) {
    const qsizetype size = file.text().size();
    qsizetype previousEnd = 0;
    for (size_t i = 0; i < file.topics().size(); ++i) {
        const HelpTopic& t = file.topics()[i];
        FUZZ_CHECK(t.textStart >= previousEnd);
        FUZZ_CHECK(t.textStart <= t.textEnd && t.textEnd <= size);
        // The text shown starts at the name, without its leading blanks.
        FUZZ_CHECK(file.text().mid(t.textStart).startsWith(t.name.trimmed()) ||
                   t.name.trimmed().isEmpty());
        // Every topic but the last runs to the next marker.
        if (i + 1 < file.topics().size())
            FUZZ_CHECK(file.text().mid(t.textEnd).startsWith(HelpTopicFile::kMarker));
        const QString shown = file.TopicText(static_cast<int>(i));
        FUZZ_CHECK(shown.endsWith(HelpTopicFile::kEndMarker));
        previousEnd = t.textEnd;
    }
    FUZZ_CHECK(file.TopicText(-1).isEmpty());
    FUZZ_CHECK(file.TopicText(static_cast<int>(file.topics().size())).isEmpty());
}

// The list shows the file's topics in file order, all of them or the main
// ones only, and the text box shows the selected one.
void CheckViewer(const HelpViewer& viewer) {
    const std::vector<HelpTopic>& topics = viewer.file().topics();
    QStringList expected;
    std::vector<size_t> listed;
    for (size_t i = 0; i < topics.size(); ++i) {
        if (!viewer.showSubTopics() && topics[i].IsSubTopic()) continue;
        expected << topics[i].name;
        listed.push_back(i);
    }
    FUZZ_CHECK(viewer.listedNames() == expected);
    const int row = viewer.currentRow();
    FUZZ_CHECK(row >= -1 && row < expected.size());
    if (row < 0) {
        FUZZ_CHECK(viewer.shownText().isEmpty());
    } else {
        FUZZ_CHECK(viewer.shownText() ==
                   viewer.file().TopicText(static_cast<int>(listed[static_cast<size_t>(row)])));
    }
}

// Records what the window is told, and checks it against the viewer.
struct WatchingView : HelpViewerView {
    void ShowTopicList(const QStringList& names, int current) override {
        FUZZ_CHECK(current >= -1 && current < names.size());
        rows = names.size();
    }
    void SelectTopicRow(int row) override { FUZZ_CHECK(row >= 0 && row < rows); }
    void ShowTopicText(const QString& text, qsizetype start, qsizetype length) override {
        FUZZ_CHECK(start >= 0 && length >= 0 && start + length <= text.size());
        shown = text;
    }
    void SelectInText(qsizetype start, qsizetype length) override {
        FUZZ_CHECK(start >= 0 && length > 0 && start + length <= shown.size());
    }
    void SetSubTopicsCaption(const QString&) override {}
    void FocusText() override {}

    qsizetype rows = 0;
    QString shown;
};

struct SilentMessages : MessageView {
    MessageResult Show(const QString&, bool) override { return {true, false}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    fuzz::Bytes in(data, size);
    const QByteArray fileBytes = in.Until('\0');

    const HelpTopicFile parsed(HelpTopicFile::Decode(fileBytes));
    CheckTopics(parsed);

    const QString name = QStringLiteral("MyFuzz.hlp");
    if (!WriteFileAtomically(name, fileBytes))
        fuzz::Fail("writing the help file", __FILE__, __LINE__);
    fuzz::QuietPrompter prompter;
    fuzz::IdleLauncher launcher;
    ProfileFile ini(QStringLiteral("Vokari.ini"));
    SilentMessages messageView;
    MessageControl messages(ini, prompter, messageView);
    HelpViewer viewer(prompter, messages, launcher);
    FUZZ_CHECK(viewer.Load(name, QStringLiteral("Vokari Help System")));
    FUZZ_CHECK(viewer.file().topics().size() == parsed.topics().size());
    WatchingView view;
    if (in.Flag()) viewer.Attach(&view);
    CheckViewer(viewer);

    const int topics = static_cast<int>(parsed.topics().size());
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        switch (in.Byte() % 8) {
            case 0:
                viewer.SelectTopic(in.Int(-2, topics + 1));
                break;
            case 1:
                viewer.ToggleSubTopics();
                break;
            case 2:
                viewer.Request(in.Text(16));
                break;
            case 3: {
                // A topic of the file asked for by its name.
                const int t = in.Int(0, std::max(0, topics - 1));
                if (t < topics) viewer.Request(parsed.topics()[static_cast<size_t>(t)].name);
                break;
            }
            case 4:
                viewer.TextFocused();
                break;
            case 5:
                viewer.ShowSubTopicsHelp();
                break;
            case 6:
                viewer.ShowOutputHelp();
                break;
            case 7:
                viewer.SetVisible(in.Flag());
                break;
        }
        CheckViewer(viewer);
    }
    return 0;
}
