/*
 * Runs a CUPS scheduler of the test's own, with one queue that prints into a file. Start() checks
 * the installed programs, writes the configuration, points this process's CUPS environment at the
 * private socket, launches cupsd and creates the queue with the ordinary command-line tools. A
 * test then prints, and TakeOutput() hands over the bytes once the queue is idle. The destructor
 * stops the scheduler before it puts the environment back, so nothing later in the process talks
 * to the private socket.
 */
#include "privatecupsd.h"

#include <cups/cups.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

// The PATH of an ordinary user often lacks these directories, where administration programs such
// as cupsd are installed.
const QStringList kSbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                        QStringLiteral("/sbin")};

// PATH wins over the fixed directories; the result is empty when neither has the program.
QString FindProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) path = QStandardPaths::findExecutable(name, kSbin);
    return path;
}

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    // Compares bytes with bytes: the length of the UTF-8 form, not the number of characters, must
    // match what was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

// A queue of no make: the PDF passes through gziptoany (which hands on what
// is not compressed as it is) to the device. A raw queue would do the same,
// but CUPS runs no program for a raw job of one file, and then a file
// device gets nothing.
const char kPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VOKATEST.PPD"
*Manufacturer: "Vokatel"
*Product: "(Vokatel Test Printer)"
*ModelName: "Vokatel Test Printer"
*ShortNickName: "Vokatel Test Printer"
*NickName: "Vokatel Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/Letter: "18 18 594 774"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)ppd";

}  // namespace

PrivateCupsd::PrivateCupsd() = default;

PrivateCupsd::~PrivateCupsd() {
    Stop();
    if (envSet_) {
        // A null value means the variable did not exist before, so it is removed; an empty but
        // non-null one is put back as empty.
        auto restore = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        restore("CUPS_SERVER", oldServer_);
        restore("LPDEST", oldLpdest_);
        restore("CUPS_SERVERROOT", oldServerRoot_);
        // Makes libcups forget the private server name, so its next use looks up the restored
        // settings.
        cupsSetServer(nullptr);
    }
}

QString PrivateCupsd::DevicePath() const {
    return dir_.filePath(QStringLiteral("device.pdf"));
}

QString PrivateCupsd::ErrorLogTail() const {
    QFile log(dir_.filePath(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    // Keeps the last 15 pieces. A log of 100 lines that ends in a line feed splits into 101
    // pieces, the last one empty, so 14 lines of text are returned; a shorter log comes back
    // whole.
    return lines.mid(std::max<qsizetype>(0, lines.size() - 15)).join(u'\n');
}

// Runs one command-line tool to its end. Success needs a normal exit with code 0 within 15
// seconds, so a tool that cannot be started counts as failed. The output, with standard error
// merged in, is handed over on failure too, because Start() puts it into its reason.
bool PrivateCupsd::Admin(const QString& program, const QStringList& arguments, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(FindProgram(program), arguments);
    const bool ok =
        p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

bool PrivateCupsd::Start(QString* whyNot) {
    // These checks come before anything is written or the environment is changed, so a system
    // without CUPS is left as it was.
    for (const char* program : {"cupsd", "lpadmin", "lpstat", "cupsenable", "cupsaccept"}) {
        if (FindProgram(QString::fromLatin1(program)).isEmpty()) {
            *whyNot = QStringLiteral("%1 is not installed (Debian's cups, cups-client)")
                          .arg(QLatin1String(program));
            return false;
        }
    }
    const QString passThrough = QStringLiteral("/usr/lib/cups/filter/gziptoany");
    if (!QFileInfo(passThrough).isExecutable()) {
        *whyNot = passThrough + QStringLiteral(" is not installed (Debian's cups-core-drivers)");
        return false;
    }
    if (!dir_.isValid()) {
        *whyNot = QStringLiteral("no temporary directory: ") + dir_.errorString();
        return false;
    }
    const QString root = dir_.path();
    const QString socket = root + QStringLiteral("/cups.sock");
    // A Unix socket address on Linux holds 108 bytes with the closing zero. The path is measured
    // in encoded bytes, since a non-ASCII character takes more than one.
    if (socket.toLocal8Bit().size() > 100) {
        *whyNot = QStringLiteral("the socket path %1 is too long for a Unix socket").arg(socket);
        return false;
    }
    // Run as root, cupsd starts its filters as "lp": they must reach the
    // spool through this directory.
    ::chmod(QFile::encodeName(root).constData(), 0755);
    // The configuration below names these folders. The tmp folder is then opened to all users with
    // the sticky bit, since filters may run under another account.
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
        QDir(root).mkdir(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);

    const QString conf = root + QStringLiteral("/cupsd.conf");
    const QString files = root + QStringLiteral("/cups-files.conf");
    const QString ppd = root + QStringLiteral("/vokatel-test.ppd");
    // Each %1 becomes the socket path in the first file and the root directory in the second.
    // FileDevice must be on, because cupsd otherwise refuses the file: address the queue is given
    // below. The chain stops at the first file that fails.
    const bool written =
        WriteText(conf, QStringLiteral("Listen %1\n"
                                       "LogLevel info\n"
                                       "WebInterface No\n"
                                       "Browsing No\n"
                                       "DefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n"
                                       "</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                       "    Allow all\n  </Limit>\n</Policy>\n")
                            .arg(socket)) &&
        WriteText(files, QStringLiteral("ServerRoot %1\n"
                                        "RequestRoot %1/spool\n"
                                        "TempDir %1/tmp\n"
                                        "CacheDir %1/cache\n"
                                        "StateDir %1/state\n"
                                        "AccessLog %1/log/access_log\n"
                                        "ErrorLog %1/log/error_log\n"
                                        "PageLog %1/log/page_log\n"
                                        "Printcap %1/printcap\n"
                                        "FileDevice Yes\n")
                             .arg(root)) &&
        WriteText(ppd, QString::fromLatin1(kPpd));
    if (!written) {
        *whyNot = QStringLiteral("cannot write the configuration in ") + root;
        return false;
    }
    QFile::setPermissions(
        ppd, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // The clients of this process (Qt's print support, lpadmin) talk to
    // this scheduler only, and find no default of the user's.
    oldServer_ = qgetenv("CUPS_SERVER");
    oldLpdest_ = qgetenv("LPDEST");
    oldServerRoot_ = qgetenv("CUPS_SERVERROOT");
    // Null marks a variable that was not set; the destructor relies on this to tell it from an
    // empty one.
    if (!qEnvironmentVariableIsSet("CUPS_SERVER")) oldServer_ = QByteArray();
    if (!qEnvironmentVariableIsSet("LPDEST")) oldLpdest_ = QByteArray();
    if (!qEnvironmentVariableIsSet("CUPS_SERVERROOT")) oldServerRoot_ = QByteArray();
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    qputenv("LPDEST", queue_.toUtf8());
    qputenv("CUPS_SERVERROOT", QFile::encodeName(root));
    // Set before cupsd is launched, so the destructor restores the environment even when a later
    // step of Start() fails.
    envSet_ = true;
    // libcups may already hold a server name from earlier use; clearing it makes the library read
    // the new CUPS_SERVER.
    cupsSetServer(nullptr);

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground and remains the direct child, so state() and
    // terminate() act on the scheduler itself rather than on a parent that has already exited.
    cupsd_->start(FindProgram(QStringLiteral("cupsd")),
                  {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
    if (!cupsd_->waitForStarted(5000)) {
        *whyNot = QStringLiteral("cupsd cannot be started: ") + cupsd_->errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    QString output;
    // A started process does not yet answer requests, so lpstat is repeated until it succeeds. The
    // deadline is checked only between tries, and an exited cupsd ends the wait at once.
    while (!Admin(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output)) {
        if (cupsd_->state() != QProcess::Running || deadline.hasExpired()) {
            *whyNot = QStringLiteral("cupsd did not start: ") +
                      QString::fromLocal8Bit(cupsd_->readAll()).trimmed() + u'\n' + ErrorLogTail();
            return false;
        }
        QThread::msleep(50);
    }
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
    // it the option would ask for encryption. The second call makes the queue the scheduler's
    // default and can only follow once the queue exists.
    if (!Admin(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), queue_, QStringLiteral("-v"),
                QStringLiteral("file:") + DevicePath(), QStringLiteral("-P"), ppd,
                QStringLiteral("-E")},
               &output) ||
        !Admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue_}, &output)) {
        *whyNot = QStringLiteral("the queue cannot be set up: ") + output + u'\n' + ErrorLogTail();
        return false;
    }
    return true;
}

void PrivateCupsd::Stop() {
    // Makes a call before Start(), or a second call, harmless; the destructor calls this whether
    // or not the test already has.
    if (!cupsd_ || cupsd_->state() == QProcess::NotRunning) return;
    cupsd_->terminate();
    if (!cupsd_->waitForFinished(5000)) {
        cupsd_->kill();
        cupsd_->waitForFinished(2000);
    }
}

int PrivateCupsd::ActiveJobs() const {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the current one. A failed request gives -1,
    // which is raised to 0 for the freeing but returned unchanged, so callers can tell it from an
    // idle queue.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue_.toUtf8().constData(), 0,
                               CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(std::max(n, 0), jobs);
    return n;
}

QByteArray PrivateCupsd::TakeOutput(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Both conditions are needed: an idle queue alone may mean that no job has arrived yet,
        // and a non-empty file alone may still be growing. A failed query returns -1 and therefore
        // leads to another try.
        if (ActiveJobs() == 0 && QFileInfo(DevicePath()).size() > 0) {
            QFile device(DevicePath());
            if (!device.open(QIODevice::ReadOnly)) return {};
            const QByteArray bytes = device.readAll();
            device.close();
            // Removed so that these bytes cannot be taken for the output of a later job.
            QFile::remove(DevicePath());
            return bytes;
        }
        QThread::msleep(50);
    }
    // Time ran out; the caller gets the same empty result as for a device file that cannot be
    // opened.
    return {};
}

// Stops or resumes printing only: a disabled queue still takes jobs and holds them. The reason is
// passed on only when disabling, so (false, "no paper") runs cupsdisable -r "no paper" followed by
// the queue name.
bool PrivateCupsd::SetEnabled(bool enabled, const QString& reason) {
    QStringList arguments;
    if (!enabled && !reason.isEmpty()) arguments << QStringLiteral("-r") << reason;
    arguments << queue_;
    return Admin(enabled ? QStringLiteral("cupsenable") : QStringLiteral("cupsdisable"), arguments);
}

// Governs whether new jobs are taken at all, independently of SetEnabled(): a rejecting queue
// turns them away but goes on printing those it has.
bool PrivateCupsd::SetAccepting(bool accepting, const QString& reason) {
    QStringList arguments;
    if (!accepting && !reason.isEmpty()) arguments << QStringLiteral("-r") << reason;
    arguments << queue_;
    return Admin(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"),
                 arguments);
}
