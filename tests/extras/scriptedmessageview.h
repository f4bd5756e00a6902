#pragma once
// A MessageView for tests: answers from a queue (OK with the check box clear
// once it runs dry) and records every message shown.
#include <QStringList>
#include <deque>
#include <vector>

#include "base/messagecontrol.h"

class ScriptedMessageView : public MessageView {
public:
    MessageResult Show(const QString& text, bool yesNoButtons) override {
        texts << text;
        yesNo.push_back(yesNoButtons);
        if (answers.empty()) return {};
        const MessageResult r = answers.front();
        answers.pop_front();
        return r;
    }

    std::deque<MessageResult> answers;
    QStringList texts;
    std::vector<bool> yesNo;
};
