// The module that brings Qt's serial port in on the first use of the modem.
#include <QtGlobal>
#include <type_traits>

#include "platform/modules.h"
#include "platform/serialcomport.h"

extern "C" Q_DECL_EXPORT ComPort* VokatelMakeComPort() {
    return new SerialComPort;
}
static_assert(std::is_same_v<decltype(&VokatelMakeComPort), MakeComPortFn>);
