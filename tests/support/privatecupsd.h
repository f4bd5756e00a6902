#pragma once
// A CUPS scheduler of the test's own: cupsd on a configuration, spool and
// socket in a temporary directory, with one queue whose device is a file,
// set as the default printer of this process (CUPS_SERVER, LPDEST). It runs
// as whoever runs the test; no system service is touched. The queue hands
// the document on unchanged, so the file holds the PDF that QPrinter sent.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class PrivateCupsd {
public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts the scheduler and sets the queue up. False, with the reason a
    // test skips for, where that cannot be done here.
    bool Start(QString* whyNot);

    const QString& Queue() const { return queue_; }
    // What reached the device since the last call, once no job of the queue
    // is pending any more; empty when nothing came within `timeoutMs`.
    QByteArray TakeOutput(int timeoutMs = 20000);
    // Jobs of the queue that are not finished.
    int ActiveJobs() const;

    // cupsdisable / cupsenable, cupsreject / cupsaccept on the queue.
    bool SetEnabled(bool enabled, const QString& reason = QString());
    bool SetAccepting(bool accepting, const QString& reason = QString());

    QString DevicePath() const;
    QString ErrorLogTail() const;

private:
    bool Admin(const QString& program, const QStringList& arguments, QString* output = nullptr);
    void Stop();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString queue_ = QStringLiteral("vokatel-test");
    QByteArray oldServer_, oldLpdest_, oldServerRoot_;
    bool envSet_ = false;
};
