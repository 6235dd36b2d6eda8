// What the create dialog remembers: the defaults, the stored room, and the password that lives in
// the credential store only.
#include "app/pages/com_service/pin_zi/pin_zi_room_settings.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/wait_until.h"
#include "tests/app/utils/memory_credential_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PinZiRoomSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RvGlobal::init(folder.path()).ok()); }

    QTemporaryDir folder;
    MemoryCredentialStore credentials;
    CredentialStore::Override useCredentials{credentials};
};

TEST_F(PinZiRoomSettingsTest, DefaultsThenTheStoredRoom)
{
    PinZiRoomDefaults defaults = PinZiRoomSettings::read();
    EXPECT_EQ(defaults.mode, u"count"_s);
    EXPECT_FALSE(defaults.goal.has_value());
    EXPECT_FALSE(defaults.maxUsers.has_value());
    EXPECT_TRUE(defaults.password.isEmpty());

    PinZiRoomSettings::store(u"time"_s, 30, 8, u"246810"_s);
    // The credential store answers later; the dialog opened after that finds the password.
    ASSERT_TRUE(waitUntil([] { return PinZiRoomSettings::read().password == u"246810"_s; }));
    defaults = PinZiRoomSettings::read();
    EXPECT_EQ(defaults.mode, u"time"_s);
    EXPECT_EQ(defaults.goal, 30);
    EXPECT_EQ(defaults.maxUsers, 8);
    EXPECT_EQ(defaults.password, u"246810"_s);
    EXPECT_EQ(credentials.secrets.value(u"pin_zi_pwd"_s), u"246810"_s);
    EXPECT_FALSE(RvSpUtil::contains(u"pin_zi_pwd"_s)) << "the password never stands in the preferences";

    PinZiRoomSettings::store(u"count"_s, 300, 2, QString());
    EXPECT_FALSE(credentials.secrets.contains(u"pin_zi_pwd"_s)) << "an empty password forgets the kept one";
}

} // namespace
