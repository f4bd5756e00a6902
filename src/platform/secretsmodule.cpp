// The module that brings QtKeychain in on the first use of a SIP password.
#include <QtGlobal>
#include <type_traits>

#include "platform/keychainstore.h"
#include "platform/modules.h"

extern "C" Q_DECL_EXPORT SecretStore* VokatelMakeSecretStore() {
    return new KeychainStore;
}
static_assert(std::is_same_v<decltype(&VokatelMakeSecretStore), MakeSecretStoreFn>);
