// The program's printer, serial port and secret store are made by modules
// loaded on first use: each works as the real class does, and a missing
// module gives the interface's own failure with a reason.
#include "platform/modules.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "contextfixture.h"
#include "platform/qtprinter.h"
#include "platform/serialcomport.h"
#include "ptymodem.h"
#include "qtapp.h"

namespace {

class ModulesTest : public ContextFixture {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(ModulesTest, ThePrinterModulePrintsIntoThePdfFileOnFirstUse) {
    // The name is stored relative; the test expects it to end up in the fixture's directory.
    ASSERT_TRUE(ctx.ini.Write(QtPrinter::kSection, QtPrinter::kPdfKey, QStringLiteral("out.pdf")));
    // Begin is the first call that needs the module, so a failure to load it would show there and
    // in `error`.
    ModulePrinter printer(ctx.ini, ProgramModuleDir());
    QString error;
    ASSERT_TRUE(
        printer.Begin(PageOrientation::Portrait, {QStringLiteral("Courier New"), 10.0}, &error))
        << error.toStdString();
    printer.PrintLine(QStringLiteral("one line"));
    ASSERT_TRUE(printer.End(&error)) << error.toStdString();
    const QString pdf = dir.FilePath(QStringLiteral("out.pdf"));
    // The job has ended, yet the printer must still tell where it went.
    EXPECT_TRUE(printer.PrintsToFile());
    EXPECT_EQ(printer.Destination(), pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
}

TEST_F(ModulesTest, TheSerialModuleOpensTalksAndFailsAsTheRealPortDoes) {
    PtyModem modem;
    ASSERT_TRUE(modem.IsValid());
    ModuleComPort port(ProgramModuleDir());
    // Asked before any Open, so it has to answer whether or not the module is loaded.
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(port.Open(modem.DevicePath()), ComPort::OpenResult::Ok)
        << port.ErrorString().toStdString();
    EXPECT_TRUE(port.Configure(CommParams{}));
    EXPECT_TRUE(port.Write("ATZ\r"));
    EXPECT_EQ(modem.Expect(4), QByteArray("ATZ\r"));
    port.Close();
    EXPECT_FALSE(port.IsOpen());

    const QString missing = QStringLiteral("/dev/vokatel-no-such-tty");
    // The real class opens the same missing device, and its result, text and error number are the
    // expected values, so none of the system's wording is written down here.
    SerialComPort real;
    EXPECT_EQ(port.Open(missing), real.Open(missing));
    EXPECT_EQ(port.ErrorString(), real.ErrorString());
    EXPECT_EQ(port.ErrorNumber(), real.ErrorNumber());
}

TEST_F(ModulesTest, TheSecretModuleSaysSoWithoutASessionBus) {
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Unset before the store is made, so neither loading the module nor reading can find a bus.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ModuleSecretStore store(ProgramModuleDir());
    const SecretStore::Result r = store.Read(QStringLiteral("vokatel-test"));
    // Put back before the checks, so a failed one cannot leave later tests without it.
    if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    EXPECT_EQ(r.status, SecretStore::Status::Unavailable);
    EXPECT_FALSE(r.error.isEmpty());
    // A missing module also gives Unavailable, so only the start of the text tells that the module
    // was loaded and the bus was what failed.
    EXPECT_FALSE(r.error.startsWith(QStringLiteral("the secret store cannot be used")))
        << "the module was not loaded: " << r.error.toStdString();
}

TEST_F(ModulesTest, AMissingModuleIsAFailureWithItsReason) {
    // A module folder with nothing in it makes each load fail.
    QTemporaryDir empty;
    ModulePrinter printer(ctx.ini, empty.path());
    QString error;
    EXPECT_FALSE(printer.Begin(PageOrientation::Portrait, {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Printing is not available: ")))
        << error.toStdString();
    // Printing after a failed Begin must be harmless, and End must still report the failure.
    printer.PrintLine(QStringLiteral("goes nowhere"));
    EXPECT_FALSE(printer.End(&error));
    EXPECT_FALSE(printer.PrintsToFile());
    EXPECT_TRUE(printer.Destination().isEmpty());

    ModuleComPort port(empty.path());
    EXPECT_EQ(port.Open(QStringLiteral("/dev/null")), ComPort::OpenResult::Failed);
    EXPECT_FALSE(port.Write("AT\r"));
    EXPECT_FALSE(port.ReceivedCharacters());
    EXPECT_FALSE(port.Read(10).has_value());
    EXPECT_FALSE(port.ErrorString().isEmpty());
    // The system's error numbers are positive, so -1 cannot be mistaken for one.
    EXPECT_EQ(port.ErrorNumber(), -1);

    ModuleSecretStore store(empty.path());
    EXPECT_EQ(store.Read(QStringLiteral("k")).status, SecretStore::Status::Unavailable);
    // Read reports its failure in the result, while Write returns false and fills in `error`.
    EXPECT_FALSE(store.Write(QStringLiteral("k"), QStringLiteral("s"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
