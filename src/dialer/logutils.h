#pragma once
// The "Phone Log &Utils" commands and the "&Lg" chooser: the call log of a
// book viewed in the text editor, printed as numbered pages, saved under
// another name, or deleted. With "Sort Logs by Name" on, viewing, printing
// and saving go through a copy sorted by the called name. Nothing here
// writes to a log except deleting it.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

struct AppContext;
class Launcher;
class LogSorter;
class MessageControl;
class Printer;
struct TaskChooserView;
class TextLineReader;

class LogUtils {
public:
    // `locale` is the one the call lines were written with (see CallLog).
    LogUtils(AppContext& ctx, Launcher& launcher, MessageControl& messages, Printer& printer,
             QLocale locale = QLocale::system());

    // "&Lg": "View/Print Logs", then viewing or printing the chosen log.
    void ChooseLogTask(TaskChooserView& view);
    // `book` is 1..4 in each.
    void ViewLog(int book);
    void PrintLog(int book);
    // A name ending in ".csv" saves the calls as a table for a spreadsheet.
    void SaveLogAs(int book);
    void DeleteLog(int book);
    // With the option off: true, `path` unchanged. On: writes the sorted
    // copy "Temp.txt" and points `path` at it; false when that failed, after
    // telling the user.
    bool SortLogByName(QString& path);

    static inline const QString kSortedFile = QStringLiteral("Temp.txt");
    static inline const QString kPageFile = QStringLiteral("Voka.Tmp");

private:
    bool OpenLog(const QString& path, TextLineReader& reader);
    bool ReadFailed(const TextLineReader& reader);
    bool ReadSorter(const QString& path, LogSorter& sorter);
    bool ReadLog(const QString& path, QStringList* lines);
    bool WriteSorted(const QString& path, LogSorter& sorter);
    bool WritePages(bool extended, const QList<QByteArray>& heading,
                    const std::function<bool(QByteArrayView*)>& nextCall);
    void ShowFileError(const QString& text);
    void SaveAsCsv(int book, const QString& log, const QString& name);

    AppContext& ctx_;
    Launcher& launcher_;
    MessageControl& messages_;
    Printer& printer_;
    QLocale locale_;
};
