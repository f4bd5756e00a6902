// The module that brings print support and CUPS in on the first print.
#include <QtGlobal>
#include <type_traits>

#include "platform/modules.h"
#include "platform/qtprinter.h"

extern "C" Q_DECL_EXPORT Printer* VokatelMakePrinter(ProfileFile* ini) {
    return new QtPrinter(*ini);
}
static_assert(std::is_same_v<decltype(&VokatelMakePrinter), MakePrinterFn>);
