#pragma once
// Wires the job codes into the main window: "&View", "&Add" and "&Delete" of
// "&Job Code Utils", and the chooser the call log asks at the end of a call.
// The codes are listed in the address books' Select Name window, so this must
// be made after the BookController and go before it (and before the main
// window, which parents the "Job Code Data" window).
#include <QString>
#include <memory>
#include <optional>

struct AppContext;
class BookController;
class JobCodes;
class JobCodeWindow;
class MainWindow;

class JobCodeController {
public:
    JobCodeController(AppContext& ctx, MainWindow& main, BookController& books);
    ~JobCodeController();
    JobCodeController(const JobCodeController&) = delete;
    JobCodeController& operator=(const JobCodeController&) = delete;

    // For CallLog::chooseJobCode: the 12-character code for the log line, or
    // nothing (the job column is then left blank).
    std::optional<QString> ChooseForCall();

    JobCodes& jobCodes() { return *jobCodes_; }
    JobCodeWindow& dataWindow() { return *dataWindow_; }

private:
    MainWindow& main_;
    std::unique_ptr<JobCodeWindow> dataWindow_;
    std::unique_ptr<JobCodes> jobCodes_;
};
