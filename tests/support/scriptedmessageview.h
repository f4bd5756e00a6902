#pragma once
// A MessageView for tests: answers from a queue and records every message
// shown. Once the queue runs dry it answers OK with the check box clear, or
// Cancel while `cancel` is set.
#include <QStringList>
#include <deque>
#include <vector>

#include "base/messagecontrol.h"

class ScriptedMessageView : public MessageView {
public:
    MessageResult Show(const QString& text, bool yesNoButtons) override {
        texts << text;
        yesNo.push_back(yesNoButtons);
        if (answers.empty()) return {cancel, false};
        const MessageResult r = answers.front();
        answers.pop_front();
        return r;
    }

    std::deque<MessageResult> answers;
    QStringList texts;
    std::vector<bool> yesNo;
    bool cancel = false;
};
