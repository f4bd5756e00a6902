// The reader of baresip's stdio output, fed in pieces of the input's
// choosing. However the bytes are cut, the same events come out as from one
// whole read; every event is one the line kinds stand for, and mapping it,
// answered or not, gives a result a dial can take.
#include <QList>

#include "dialer/baresipprotocol.h"
#include "dialer/sipdial.h"
#include "fuzzsupport.h"

namespace {

bool Same(const QList<BaresipEvent>& a, const QList<BaresipEvent>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].code != b[i].code || a[i].text != b[i].text ||
            a[i].digit != b[i].digit)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const QByteArray cuts = in.Take(in.Byte() % 16);
    const QByteArray output = in.Rest();

    BaresipReader whole;
    const QList<BaresipEvent> expected = whole.Feed(output);

    BaresipReader pieces;
    QList<BaresipEvent> got;
    qsizetype at = 0;
    for (qsizetype i = 0; at < output.size(); ++i) {
        const qsizetype n = cuts.isEmpty() ? 1 : static_cast<unsigned char>(cuts[i % cuts.size()]);
        got += pieces.Feed(QByteArrayView(output).sliced(at, std::min(n, output.size() - at)));
        at += n;
    }
    FUZZ_CHECK(Same(got, expected));

    for (const BaresipEvent& e : got) {
        FUZZ_CHECK(e.code >= 0 && e.code <= 999);
        FUZZ_CHECK(!e.text.contains(u'\n') && !e.text.contains(u'\r'));
        FUZZ_CHECK(e.text.size() <= BaresipReader::kMaxLine);
        for (const bool answered : {false, true}) {
            const LineResult r = MapBaresipEvent(e, answered);
            if (answered)
                FUZZ_CHECK(r.outcome != LineOutcome::Ringing &&
                           r.outcome != LineOutcome::Answered && r.outcome != LineOutcome::Busy &&
                           r.outcome != LineOutcome::Failed);
            if (!answered) FUZZ_CHECK(r.outcome != LineOutcome::HungUp);
            if (r.outcome == LineOutcome::Failed) FUZZ_CHECK(!r.text.isEmpty());
        }
        // A tone or a command built from what baresip said is still one line.
        if (const std::optional<QByteArray> dial = BaresipCommand::Dial(e.text))
            FUZZ_CHECK(dial->count('\n') == 1 && dial->endsWith('\n'));
        if (const std::optional<QByteArray> tone = BaresipCommand::Tone(e.digit))
            FUZZ_CHECK(tone->size() == 11);
        if (const std::optional<QByteArray> pw = BaresipCommand::Password(e.text))
            FUZZ_CHECK(pw->count('\n') == 1 && pw->size() <= kMaxSipPassword + 1);
    }
    return 0;
}
