#pragma once
// Printing, the serial port and the secret store live in modules of their own
// (print support and CUPS, Qt's serial port, QtKeychain with D-Bus behind
// them), loaded the first time they are used: the program then starts without
// loading libraries a session may never need. Each stand-in below makes the
// real object on its first call; a module that cannot be loaded gives the
// failure each interface has for a missing device, with the loader's reason.
#include <QString>
#include <memory>

#include "platform/comport.h"
#include "platform/printer.h"
#include "platform/secretstore.h"

class ProfileFile;

// The modules' folder of the running program: lib/vokatel beside its bin.
QString ProgramModuleDir();

// The factory `symbol` of the module `name` in `dir`, or null with the reason.
// A loaded module stays loaded: the objects it made outlive any caller.
void* ResolveModule(const QString& dir, const QString& name, const char* symbol, QString* why);

class ModulePrinter : public Printer {
public:
    ModulePrinter(ProfileFile& ini, QString dir);
    ~ModulePrinter() override;

    bool Begin(PageOrientation orientation, const PrintFont& font, QString* error) override;
    void PrintLine(const QString& text) override;
    void NewPage() override;
    void PrintAt(int xTwips, int yTwips, const QString& text, const PrintFont& font) override;
    bool End(QString* error) override;
    QString Destination() const override;
    bool PrintsToFile() const override;

private:
    Printer* Real() const;

    ProfileFile& ini_;
    QString dir_;
    mutable std::unique_ptr<Printer> real_;
    mutable QString why_;  // why the module could not be loaded
};

class ModuleComPort : public ComPort {
public:
    explicit ModuleComPort(QString dir);
    ~ModuleComPort() override;

    OpenResult Open(const QString& devicePath) override;
    bool Configure(const CommParams& params) override;
    bool Write(const QByteArray& bytes) override;
    bool ReceivedCharacters() override;
    std::optional<QByteArray> Read(int maxBytes) override;
    void Close() override;
    bool IsOpen() const override;
    QString ErrorString() const override;
    int ErrorNumber() const override;

private:
    ComPort* Real();

    QString dir_;
    std::unique_ptr<ComPort> real_;
    QString why_;
};

class ModuleSecretStore : public SecretStore {
public:
    explicit ModuleSecretStore(QString dir);
    ~ModuleSecretStore() override;

    Result Read(const QString& key) override;
    bool Write(const QString& key, const QString& secret, QString* error) override;

private:
    SecretStore* Real();

    QString dir_;
    std::unique_ptr<SecretStore> real_;
    QString why_;
};

// The modules' entry points, each making its real object.
extern "C" {
using MakePrinterFn = Printer* (*)(ProfileFile* ini);
using MakeComPortFn = ComPort* (*)();
using MakeSecretStoreFn = SecretStore* (*)();
}
inline constexpr char kMakePrinter[] = "VokatelMakePrinter";
inline constexpr char kMakeComPort[] = "VokatelMakeComPort";
inline constexpr char kMakeSecretStore[] = "VokatelMakeSecretStore";
