#pragma once
// Printing a page file: a text file whose lines are printed as they stand,
// a line holding only a form feed starting a new page. Plain pages are
// portrait in 10-point "Courier New", wide ones landscape in 7.5-point
// "LinePrinter". Uses nothing but the platform and the message control.
#include <QString>
#include <QStringList>

#include "platform/printer.h"

class MessageControl;
class Prompter;

// The lines of a text file with CR LF or LF line ends; a last line end does
// not start another line.
QStringList SplitTextLines(const QString& text);

// Asks "Ready Windows Printer" (plain) or "Ready Laser Printer" (wide)
// through message 2, then prints the file. False when the user cancelled or
// printing failed, which is then reported; pages that went to a PDF file are
// followed by a message naming it.
bool PrintTextFile(Prompter& prompter, MessageControl& messages, Printer& printer, PrintKind kind,
                   const QString& fileName);
