#include "app/utils/credential_store.h"

#include "app/utils/keychain_credential_store.h"

CredentialStore*& CredentialStore::current()
{
    static CredentialStore* store = nullptr;
    return store;
}

CredentialStore& CredentialStore::instance()
{
    if (CredentialStore* store = current())
        return *store;
    static KeychainCredentialStore system;
    return system;
}

CredentialStore::Override::Override(CredentialStore& store) : _previous(current())
{
    current() = &store;
}

CredentialStore::Override::~Override()
{
    current() = _previous;
}
