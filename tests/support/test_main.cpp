// The one test main: a QApplication on the offscreen platform, so widget tests run without a
// display, a HOME of its own so no test touches the real one, and no way off this machine: every
// connection to another host goes to a proxy on a closed loopback port and fails there (Qt never
// sends loopback connections through a proxy), so a test that forgets to start its fake, or a
// default address the program ships with, cannot reach a real server.
#include <QApplication>
#include <QDir>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QDir::toNativeSeparators(home.path()).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
    QStandardPaths::setTestModeEnabled(false);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennova"));
    QApplication::setOrganizationName(QStringLiteral("Pennova"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
