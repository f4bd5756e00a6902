#pragma once
// A Prompter for tests: answers come from a queue in the order they are
// expected; every message and input prompt is recorded. With the queue empty a
// message gets its default button (OK when there is none) and an input box is
// cancelled, so an unexpected prompt shows up in `shown` rather than hanging.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/prompter.h"

class ScriptedPrompter : public Prompter {
public:
    struct Reply {
        std::optional<Answer> answer;  // for a message box
        std::optional<QString> text;   // for the input box; nullopt = Cancel
        bool forInput = false;
    };

    // Queue the answer to the next message box.
    void Next(Answer a) { replies.push_back({a, std::nullopt, false}); }
    // Queue the text typed into the next input box (nullopt = Cancel).
    void Type(std::optional<QString> text) { replies.push_back({std::nullopt, text, true}); }

    Answer Show(const Message& message) override;
    std::optional<QString> AskText(const QString& prompt, const QString& defaultText,
                                   const QString& title) override;
    void SetBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        maxBusyDepth = std::max(maxBusyDepth, busyDepth);
    }
    void Beep() override { ++beeps; }

    // Texts of all message boxes shown, in order.
    QStringList Texts() const;

    std::vector<Message> shown;
    QStringList inputPrompts;
    QStringList inputDefaults;
    std::deque<Reply> replies;
    int beeps = 0;
    int busyDepth = 0;
    int maxBusyDepth = 0;
    int unscripted = 0;  // prompts answered without a queued reply
};
