/*
 * Both prompts record what they were asked, then take the front reply of one shared queue, so
 * message and input replies must be queued in the order the prompts come.
 */
#include "scriptedprompter.h"

#include <gtest/gtest.h>

Prompter::Answer ScriptedPrompter::Show(const Message& message) {
    shown.push_back(message);
    if (!replies.empty()) {
        Reply r = replies.front();
        replies.pop_front();
        EXPECT_FALSE(r.forInput) << "a message box came where an input box was expected: "
                                 << message.text.toStdString();
        // A reply made by Type has no answer; it is used up, and the message gets its default.
        if (r.answer) return *r.answer;
    } else {
        ++unscripted;
    }
    return DefaultAnswer(message);
}

std::optional<QString> ScriptedPrompter::AskText(const QString& prompt, const QString& defaultText,
                                                 const QString&) {
    inputPrompts << prompt;
    inputDefaults << defaultText;
    if (replies.empty()) {
        ++unscripted;
        return std::nullopt;
    }
    Reply r = replies.front();
    replies.pop_front();
    // After a mismatch the text is nullopt, which reads as Cancel.
    EXPECT_TRUE(r.forInput) << "an input box came where a message box was expected: "
                            << prompt.toStdString();
    return r.text;
}

QStringList ScriptedPrompter::Texts() const {
    QStringList out;
    for (const Message& m : shown) out << m.text;
    return out;
}
