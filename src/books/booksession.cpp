/*
 * Builds each part over the ones before it, so the members' declaration order must keep state,
 * names and lists ahead of their users.
 */
#include "books/booksession.h"

BookSession::BookSession(AppContext& ctx, MessageControl& messages, BookViews views)
    : names_(ctx, views.selectName, views.selectNames, views.bookSelector),
      lists_(ctx, state_, views.lists),
      addressBook_(ctx, messages, names_, lists_, state_, views.addressBook),
      inputData_(ctx, names_, lists_, state_, views.inputData),
      search_(ctx, names_, inputData_),
      browser_(ctx, names_, addressBook_) {}
