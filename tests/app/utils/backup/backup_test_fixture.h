#pragma once
// The ground of the backup and sync tests: one or more "devices", each with its own store,
// preferences, storage folder and temporary folder, of which one is current at a time (the data
// layer and the preferences are process-wide). A clock moved by hand names the archives, so two
// uploads a second apart never share a name. Only one store is open at a time: making a device
// current closes the other's.
#include "app/database/db_manager/dao_support.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/fake_data_access_context.h"
#include "support/scoped_env.h"
#include "../memory_credential_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct BackupDevice {
    QString root;
    QString dir(const char* name) const { return QDir(root).filePath(QLatin1String(name)); }
    QString tmp() const { return dir("tmp"); }
    QString documents() const { return dir("documents") + QLatin1Char('/'); }
};

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        current = &addDevice();
        use(*current);
    }
    void TearDown() override
    {
        setObjectBox(nullptr);
        RvGlobal::reset();
    }

    BackupDevice& addDevice()
    {
        auto device = std::make_unique<BackupDevice>();
        device->root = base.filePath(QStringLiteral("device%1").arg(devices.size()));
        for (const char* folder : {"store", "prefs", "tmp", "documents"})
            EXPECT_TRUE(QDir().mkpath(device->dir(folder)));
        devices.push_back(std::move(device));
        BackupDevice& added = *devices.back();
        // Its preferences get their storage folder once.
        BackupDevice* was = current;
        use(added);
        EXPECT_TRUE(WriteSpUtil::setSavePath(added.documents()).ok());
        if (was)
            use(*was);
        return added;
    }

    // Makes the device current: its store is opened again (the one open before is closed).
    void use(BackupDevice& device)
    {
        current = &device;
        setObjectBox(nullptr);
        auto opened = openStore(device.dir("store"));
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        setObjectBox(std::make_shared<ObjectBox>(std::move(opened).value()));
        RvGlobal::reset();
        ASSERT_TRUE(RvGlobal::init(device.dir("prefs")).ok());
        tmpEnv.reset();  // puts back what was there before the new value is set
        tmpEnv = std::make_unique<ScopedEnv>("TMPDIR", device.tmp().toUtf8());
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The preferences file of the current device as it is on disk.
    QByteArray preferencesFile() const { return readBytes(QDir(current->dir("prefs")).filePath(RvGlobal::storeFileName())); }

    QTemporaryDir base;
    FakeDataAccessContext ctx;
    MemoryCredentialStore credentials;
    CredentialStore::Override useMemoryCredentials{credentials};
    std::vector<std::unique_ptr<BackupDevice>> devices;
    BackupDevice* current = nullptr;
    std::unique_ptr<ScopedEnv> tmpEnv;
};
