#pragma once
// A program context on a temporary data directory for the options, colours
// and notes: scripted answers, a fake clock, the message control over a
// scripted message window, and texts in the C locale so they are fixed.
#include <gtest/gtest.h>

#include <QLocale>

#include "base/bookfiles.h"
#include "base/bookrecord.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "contextfixture.h"
#include "scriptedmessageview.h"

class ExtrasFixture : public ContextFixture {
protected:
    ExtrasFixture() {
        QLocale::setDefault(QLocale::c());
        ctx.onRefresh = [this] { ++refreshes; };
    }
    ~ExtrasFixture() override { QLocale::setDefault(QLocale::system()); }

    // Book 1 with both settings records, as a first start leaves it.
    void CreateBookOne() {
        BookFiles files(ctx);
        ASSERT_TRUE(files.OpenBook(1));
        ASSERT_TRUE(CreateSettingsRecords(ctx));
        files.CloseBook();
    }
    // Record r of book 1 as stored.
    static BookRecord StoredRecord(int r) {
        const QByteArray file = TempDataDir::Read(QStringLiteral("VokaLst1.dat"));
        return BookRecord::FromBytes(file.mid((r - 1) * BookRecord::kSize, BookRecord::kSize));
    }

    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
    int refreshes = 0;
};
