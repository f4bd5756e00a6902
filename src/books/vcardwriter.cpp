#include "books/vcardwriter.h"

#include <QRegularExpression>

#include "base/bookrecord.h"
#include "base/constants.h"
#include "books/listings.h"
#include "books/vcardreader.h"

namespace VCard {

namespace {

constexpr qsizetype kLineOctets = 75;

// The identifiers the TYPE parameter of a phone can carry for other programs
// as well; any other identifier goes into a label of its own.
const QStringList& KnownPhoneTypes() {
    static const QStringList types = {
        QStringLiteral("home"),  QStringLiteral("work"),  QStringLiteral("cell"),
        QStringLiteral("fax"),   QStringLiteral("pager"), QStringLiteral("voice"),
        QStringLiteral("video"), QStringLiteral("text"),  QStringLiteral("textphone"),
        QStringLiteral("msg"),   QStringLiteral("bbs"),   QStringLiteral("modem"),
        QStringLiteral("car"),   QStringLiteral("isdn"),  QStringLiteral("pcs")};
    return types;
}

// The TYPE values that read back as exactly this identifier; none when
// there are none.
QStringList TypesFor(const QString& label) {
    const QStringList tokens = label.split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty()) return {};
    for (const QString& t : tokens)
        if (!KnownPhoneTypes().contains(t)) return {};
    return LabelOfTypes(tokens) == label ? tokens : QStringList();
}

// The surname and given name that give back the stored name: "Smith, Anna"
// splits at its comma; a name that would not come back the same way is the
// surname whole.
std::pair<QString, QString> NameParts(const QString& name) {
    const qsizetype comma = name.indexOf(u',');
    if (comma > 0) {
        const QString surname = name.left(comma).trimmed();
        const QString given = name.mid(comma + 1).trimmed();
        if (NameFromParts(surname, given, QString()) == name) return {surname, given};
    }
    return {name, QString()};
}

class CardLines {
public:
    explicit CardLines(QByteArray& out) : out_(out) {}
    void Line(const QString& line) { AppendFolded(line.toUtf8(), out_); }
    void Text(const QString& name, const QString& value) {
        if (!value.isEmpty()) Line(name + u':' + EscapeText(value));
    }
    // A property written with a slot parameter when its row is not the one
    // the reader would give it.
    static QString Slot(int row, int packed) {
        if (row == packed) return QString();
        return u';' + QString::fromLatin1(kSlotParam) + u'=' + QString::number(row + 1);
    }

private:
    QByteArray& out_;
};

}  // namespace

bool IsVCardFileName(const QString& name) {
    return name.trimmed().endsWith(QStringLiteral(".vcf"), Qt::CaseInsensitive);
}

QString EscapeText(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u',':
                out += QStringLiteral("\\,");
                break;
            case u';':
                out += QStringLiteral("\\;");
                break;
            case u'\r':
                // CR LF is one line break.
                if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                out += QStringLiteral("\\n");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            default:
                // Other control characters have no place in a vCard line.
                out += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
        }
    }
    return out;
}

void AppendFolded(QByteArrayView line, QByteArray& out) {
    qsizetype at = 0;
    qsizetype room = kLineOctets;
    while (line.size() - at > room) {
        qsizetype end = at + room;
        // Never between the bytes of one UTF-8 character.
        while (end > at + 1 && (uchar(line[end]) & 0xC0) == 0x80) --end;
        out += line.sliced(at, end - at);
        out += "\r\n ";
        at = end;
        room = kLineOctets - 1;  // the blank that begins the line counts
    }
    out += line.sliced(at);
    out += "\r\n";
}

void AppendCard(const BookRecord& r, quint32 mask, QByteArray& out) {
    using namespace ListField;
    CardLines card(out);
    card.Line(QStringLiteral("BEGIN:VCARD"));
    card.Line(QStringLiteral("VERSION:4.0"));
    card.Line(QStringLiteral("PRODID:-//Vokatel//Vokatel ") + kProgramVersion +
              QStringLiteral("//EN"));

    const QString name = mask & kName ? r.Name.trimmed() : QString();
    if (!name.isEmpty()) {
        const auto [surname, given] = NameParts(name);
        card.Line(QStringLiteral("N:") + EscapeText(surname) + u';' + EscapeText(given) +
                  QStringLiteral(";;;"));
    }
    // Every card has a formatted name, empty when the name is not output.
    card.Line(QStringLiteral("FN:") + EscapeText(DisplayName(name).trimmed()));
    if (mask & kCompany) card.Text(QStringLiteral("ORG"), r.Company.trimmed());

    auto part = [mask](quint32 bit, const QString& value) {
        return mask & bit ? EscapeText(value.trimmed()) : QString();
    };
    const QStringList address = {QString(),
                                 part(kAddr2, r.Addr2),
                                 part(kAddr1, r.Addr1),
                                 part(kCityLine, r.City),
                                 part(kCityLine, r.State),
                                 part(kCityLine, r.Zip),
                                 part(kCountry, r.Country)};
    if (!address.join(QString()).isEmpty()) card.Line(QStringLiteral("ADR:") + address.join(u';'));

    int packed = 0;
    int labelGroup = 0;
    for (int k = 0; k < 6; ++k) {
        const auto i = static_cast<size_t>(k);
        const QString number = r.PhoneNumber[i].trimmed();
        if (!(mask & (kPhone0 << k)) || number.isEmpty()) continue;
        const QString label = r.PhoneLabel[i].trimmed();
        const QString slot = CardLines::Slot(k, packed);
        packed = k + 1;
        const QStringList types = TypesFor(label);
        if (label.isEmpty() || !types.isEmpty()) {
            const QString type =
                types.isEmpty() ? QString() : QStringLiteral(";TYPE=") + types.join(u',');
            card.Line(QStringLiteral("TEL") + type + slot + u':' + EscapeText(number));
            continue;
        }
        // An identifier of the user's own: a label in the phone's group.
        const QString group = QStringLiteral("item%1.").arg(++labelGroup);
        card.Line(group + QStringLiteral("TEL") + slot + u':' + EscapeText(number));
        card.Line(group + QStringLiteral("X-ABLabel:") + EscapeText(label));
    }

    packed = 0;
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<size_t>(k);
        const QString id = r.BbsUserId[i].trimmed();
        const QString board = r.BbsName[i].trimmed();
        if (!(mask & (kBbs0 << k)) || (id.isEmpty() && board.isEmpty())) continue;
        const QString slot = CardLines::Slot(k, packed);
        packed = k + 1;
        if (!id.isEmpty() && board == u"E-mail") {
            card.Line(QStringLiteral("EMAIL") + slot + u':' + EscapeText(id));
        } else if (!id.isEmpty() && board == u"Web") {
            // A URI is not escaped; only a backslash, so it reads back as itself.
            QString uri = id;
            uri.replace(u'\\', QStringLiteral("\\\\"));
            for (QChar& c : uri)
                if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
            card.Line(QStringLiteral("URL") + slot + u':' + uri);
        } else {
            card.Line(QStringLiteral("X-VOKATEL-BBS") + slot + u':' + EscapeText(id) + u';' +
                      EscapeText(board));
        }
    }

    if (mask & kRemarks) card.Text(QStringLiteral("NOTE"), r.Remarks.trimmed());
    if (mask & kSpecial) card.Text(QStringLiteral("X-VOKATEL-SPECIAL"), r.Special.trimmed());
    card.Line(QStringLiteral("X-VOKATEL-LOGCALLS:") + QString::number(r.LogCalls));
    card.Line(QStringLiteral("X-VOKATEL-ASKJOBCODE:") + QString::number(r.AskJobCode));
    card.Line(QStringLiteral("END:VCARD"));
}

}  // namespace VCard
