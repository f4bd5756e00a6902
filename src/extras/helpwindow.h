#pragma once
// The "Vokari Help System" window: the topic list under "Click below to
// select topic", the read-only topic text, and the menus "E&xit",
// "  No &SubTopics", "   &Output Topic" and "      &Help". Esc closes it.
#include <QDialog>

#include "extras/helpviewer.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;

class HelpWindow : public QDialog, public HelpViewerView {
    Q_OBJECT
public:
    explicit HelpWindow(HelpViewer& viewer, QWidget* parent = nullptr);
    ~HelpWindow() override;

    QListWidget* topicList() const { return list_; }
    QPlainTextEdit* textBox() const { return text_; }
    QAction* exitAction() const { return exit_; }
    QAction* subTopicsAction() const { return subTopics_; }
    QAction* outputAction() const { return output_; }
    QMenu* helpMenu() const { return help_; }
    QAction* helpSubTopicsAction() const { return helpSubTopics_; }
    QAction* helpOutputAction() const { return helpOutput_; }

    // HelpViewerView
    void ShowTopicList(const QStringList& names, int current) override;
    void SelectTopicRow(int row) override;
    void ShowTopicText(const QString& text, qsizetype start, qsizetype length) override;
    void SelectInText(qsizetype start, qsizetype length) override;
    void SetSubTopicsCaption(const QString& caption) override;
    void FocusText() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    HelpViewer& viewer_;
    QListWidget* list_;
    QPlainTextEdit* text_;
    QAction* exit_;
    QAction* subTopics_;
    QAction* output_;
    QMenu* help_;
    QAction* helpSubTopics_;
    QAction* helpOutput_;
    bool filling_ = false;  // the list is being set from the viewer
};
