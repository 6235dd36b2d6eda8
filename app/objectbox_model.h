#pragma once
// The store model of the 32 record types (entity ids 1 to 32 in this order), and the opening of
// the store in a data folder with it.
#include "platform/objectstore/store.h"

// The model handed to the store each time it is opened; built from the record types' bindings.
const platform::objectstore::Model& getObjectBoxModel();

// Opens the store in `directory` with getObjectBoxModel().
platform::Result<std::unique_ptr<platform::objectstore::Store>> openStore(const QString& directory);
