/*
 * Passes calls for printing, the serial port and secrets on to objects that loadable modules make
 * on demand. Each class has a Real() that goes through MadeOnce, which gets the factory from
 * ResolveModule and keeps the object in real_. After a failed load why_ holds the reason, and
 * calls report failure or do nothing.
 */
#include "platform/modules.h"

#include <QCoreApplication>
#include <QLibrary>
#include <memory>

QString ProgramModuleDir() {
    // Relative to the executable, not the working directory: a program in /usr/bin gets
    // /usr/bin/../lib/vokatel. Needs the application object to exist.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/vokatel");
}

// QLibrary adds the platform's prefix and suffix to the bare name. A file that does not load and a
// symbol that is not found both end in null, with errorString() telling which it was.
void* ResolveModule(const QString& dir, const QString& name, const char* symbol, QString* why) {
    // Never unloaded: QLibrary's destructor leaves the module in place.
    QLibrary module(dir + u'/' + name);
    void* entry = nullptr;
    if (module.load()) entry = reinterpret_cast<void*>(module.resolve(symbol));
    if (!entry && why) *why = module.errorString();
    return entry;
}

namespace {

// The module's object, made by its entry point the first time it is asked
// for; a module that cannot be loaded leaves the reason in `why`, once.
template <typename T, typename Make, typename... Args>
T* MadeOnce(std::unique_ptr<T>& real, QString& why, const QString& dir, const QString& name,
            const char* symbol, Args... args) {
    // A reason in `why` doubles as the mark of a failed load: later calls return null at once, and
    // the module is not tried again for this object.
    if (!real && why.isEmpty()) {
        // The cast checks nothing, so Make must be the exact type of the module's entry point; the
        // print module asserts this for its own at compile time.
        auto make = reinterpret_cast<Make>(ResolveModule(dir, name, symbol, &why));
        if (make) real.reset(make(args...));
    }
    return real.get();
}

}  // namespace

// ---- printer

ModulePrinter::ModulePrinter(ProfileFile& ini, QString dir) : ini_(ini), dir_(std::move(dir)) {}
ModulePrinter::~ModulePrinter() = default;

// Const because Destination() and PrintsToFile() may be the first call and load the module too;
// real_ and why_ are mutable for that. The settings go in by pointer, so they must still exist at
// that first call.
Printer* ModulePrinter::Real() const {
    return MadeOnce<Printer, MakePrinterFn>(real_, why_, dir_, QStringLiteral("vokatel-print"),
                                            kMakePrinter, &ini_);
}

bool ModulePrinter::Begin(PageOrientation orientation, const PrintFont& font, QString* error) {
    if (Printer* p = Real()) return p->Begin(orientation, font, error);
    if (error) *error = QStringLiteral("Printing is not available: ") + why_;
    return false;
}

// Has no way to report a missing module; Begin has already returned false with the reason by then.
void ModulePrinter::PrintLine(const QString& text) {
    if (Printer* p = Real()) p->PrintLine(text);
}

void ModulePrinter::NewPage() {
    if (Printer* p = Real()) p->NewPage();
}

void ModulePrinter::PrintAt(int xTwips, int yTwips, const QString& text, const PrintFont& font) {
    if (Printer* p = Real()) p->PrintAt(xTwips, yTwips, text, font);
}

bool ModulePrinter::End(QString* error) {
    if (Printer* p = Real()) return p->End(error);
    if (error) *error = QStringLiteral("Printing is not available: ") + why_;
    return false;
}

QString ModulePrinter::Destination() const {
    const Printer* p = Real();
    return p ? p->Destination() : QString();
}

bool ModulePrinter::PrintsToFile() const {
    const Printer* p = Real();
    return p && p->PrintsToFile();
}

// ---- serial port

ModuleComPort::ModuleComPort(QString dir) : dir_(std::move(dir)) {}
ModuleComPort::~ModuleComPort() = default;

ComPort* ModuleComPort::Real() {
    return MadeOnce<ComPort, MakeComPortFn>(real_, why_, dir_, QStringLiteral("vokatel-serial"),
                                            kMakeComPort);
}

// Failed carries no text; after a failed load the reason comes from ErrorString().
ComPort::OpenResult ModuleComPort::Open(const QString& devicePath) {
    if (ComPort* p = Real()) return p->Open(devicePath);
    return OpenResult::Failed;
}

bool ModuleComPort::Configure(const CommParams& params) {
    ComPort* p = Real();
    return p && p->Configure(params);
}

bool ModuleComPort::Write(const QByteArray& bytes) {
    ComPort* p = Real();
    return p && p->Write(bytes);
}

// The calls below are for a port that is open, so they never load the module.
bool ModuleComPort::ReceivedCharacters() {
    return real_ && real_->ReceivedCharacters();
}

std::optional<QByteArray> ModuleComPort::Read(int maxBytes) {
    if (!real_) return std::nullopt;
    return real_->Read(maxBytes);
}

void ModuleComPort::Close() {
    if (real_) real_->Close();
}

bool ModuleComPort::IsOpen() const {
    return real_ && real_->IsOpen();
}

// Empty until something was tried: why_ is filled only by a failed load in Open, Configure or
// Write.
QString ModuleComPort::ErrorString() const {
    if (real_) return real_->ErrorString();
    return why_.isEmpty() ? QString() : QStringLiteral("serial ports are not available: ") + why_;
}

// Without a real port there is no error number to pass on, hence -1.
int ModuleComPort::ErrorNumber() const {
    return real_ ? real_->ErrorNumber() : -1;
}

// ---- secret store

ModuleSecretStore::ModuleSecretStore(QString dir) : dir_(std::move(dir)) {}
ModuleSecretStore::~ModuleSecretStore() = default;

SecretStore* ModuleSecretStore::Real() {
    return MadeOnce<SecretStore, MakeSecretStoreFn>(
        real_, why_, dir_, QStringLiteral("vokatel-secrets"), kMakeSecretStore);
}

// A module that cannot be loaded gives Unavailable, not Missing, so the caller can tell it from a
// key that has no entry.
SecretStore::Result ModuleSecretStore::Read(const QString& key) {
    if (SecretStore* s = Real()) return s->Read(key);
    return {Status::Unavailable, QString(),
            QStringLiteral("the secret store cannot be used: ") + why_};
}

bool ModuleSecretStore::Write(const QString& key, const QString& secret, QString* error) {
    if (SecretStore* s = Real()) return s->Write(key, secret, error);
    if (error) *error = QStringLiteral("the secret store cannot be used: ") + why_;
    return false;
}
