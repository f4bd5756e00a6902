#include "base/messagecontrol.h"

#include "platform/numbers.h"
#include "platform/profilefile.h"
#include "platform/prompter.h"

namespace {

const QString kSection = QStringLiteral("MsgOptions");
// The switches were always read through a buffer this small: "-1" and "0" fit.
constexpr int kBufferSize = 4;

}  // namespace

MessageControl::MessageControl(ProfileFile& ini, Prompter& prompter, MessageView& view)
    : ini_(ini), prompter_(prompter), view_(view) {}

QString MessageControl::KeyOf(int number) {
    return QStringLiteral("MS") + QString::number(number);
}

bool MessageControl::IsShown(int number) const {
    const QString value = ini_.Read(kSection, KeyOf(number), kBufferSize);
    return value.isEmpty() || LeadingNumber(value) != 0;
}

bool MessageControl::ShowMessage(const QString& text, int number, MessageButtons buttons) {
    if (!IsShown(number)) return false;
    const MessageResult result = view_.Show(text, buttons == MessageButtons::YesNo);
    // A switch that cannot be written leaves the message on; nothing to tell the user.
    if (result.doNotShowAgain) ini_.Write(kSection, KeyOf(number), QStringLiteral("0"));
    return result.cancelled;
}

void MessageControl::ResetMessages() {
    for (int n = 1; n <= MessageNo::kLast; ++n) {
        // A message never turned off has no key and keeps none.
        const std::optional<QString> value = ini_.Lookup(kSection, KeyOf(n), kBufferSize);
        if (value && !value->isEmpty()) ini_.Write(kSection, KeyOf(n), QStringLiteral("-1"));
    }
    prompter_.Inform(QStringLiteral("All messages are reset"));
}
