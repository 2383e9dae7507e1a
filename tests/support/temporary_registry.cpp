/*
 * Points Registry at a temporary folder while this lives; machineFile depends on that folder being
 * set.
 */
#include "support/temporary_registry.h"

#include "platform/registry/registry.h"

TemporaryRegistry::TemporaryRegistry() {
    Registry::setFolder(mDir.path());
}

TemporaryRegistry::~TemporaryRegistry() {
    Registry::setFolder(QString());
}

QString TemporaryRegistry::machineFile() const {
    return Registry::rootFile(HKEY_LOCAL_MACHINE);
}
