#pragma once
// A data directory of its own, the program state over it, and the book core
// with scripted windows, for the tests of the entry editors and the choosers.
#include <gtest/gtest.h>

#include <vector>

#include "base/bookfiles.h"
#include "bookfile.h"
#include "books/booksession.h"
#include "bookviews.h"
#include "contextfixture.h"
#include "scriptedmessageview.h"

inline BookRecord Entry(const QString& name, const QString& city = QString()) {
    BookRecord r;
    r.Name = name;
    r.City = city;
    r.LogCalls = 1;
    return r;
}

class BooksTest : public ContextFixture {
protected:
    // Every record of a book file.
    static std::vector<BookRecord> ReadBook(int book) {
        const QByteArray bytes = TempDataDir::Read(BookFileNameOf(book));
        std::vector<BookRecord> records;
        for (qsizetype at = 0; at + BookRecord::kSize <= bytes.size(); at += BookRecord::kSize)
            records.push_back(
                BookRecord::FromBytes(QByteArrayView(bytes).sliced(at, BookRecord::kSize)));
        return records;
    }

    static QStringList NamesOf(int book) {
        QStringList names;
        const std::vector<BookRecord> records = ReadBook(book);
        for (size_t i = book == 1 ? 2 : 0; i < records.size(); ++i)
            names << records[i].Name.trimmed();
        return names;
    }

    // Makes `name` of `book` the main window's selected entry, as a choice
    // from the book button does.
    void SelectForDialing(int book, const QString& name) {
        selectName.script.Then(ScriptedSelectName::Pick(name));
        session.browser().SelectForDialing(book);
        ASSERT_TRUE(ctx.main.EntryShown);
    }

    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
    ScriptedSelectName selectName;
    ScriptedSelectNames selectNames;
    ScriptedBookSelector bookSelector;
    ScriptedAddressBook addressBook;
    ScriptedInputData inputData;
    ScriptedLists lists;
    BookSession session{
        ctx, messages,
        BookViews{selectName, selectNames, bookSelector, addressBook, inputData, lists}};
};
