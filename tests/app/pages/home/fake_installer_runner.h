/*
 * Both overrides log the call and keep its path before they return, so a refused signature or a
 * failed open leaves the same trace as a success.
 */
#pragma once
// An installer runner for tests: records what it was asked, answers as the test says.
#include "platform/desktop/installer_runner.h"

#include <QStringList>

class FakeInstallerRunner : public platform::desktop::InstallerRunner {
public:
    platform::Status verifySignature(const QString& path, const QString& signerName) override
    {
        // Signer and path are kept apart: calls gets "verify " plus the name, and verifiedPath
        // holds the latest path.
        calls << QStringLiteral("verify ") + signerName;
        verifiedPath = path;
        return signatureOk ? platform::Status::success() : platform::Status::failure(QStringLiteral("unsigned"));
    }
    platform::Status open(const QString& path) override
    {
        calls << QStringLiteral("open");
        openedPath = path;
        return openOk ? platform::Status::success() : platform::Status::failure(QStringLiteral("no program"));
    }

    bool signatureOk = true;
    bool openOk = true;
    QStringList calls;
    QString verifiedPath, openedPath;
};
