#pragma once
// What a test does when a peer it needs (rclone, Node, the writing-room server) cannot start.
// Under CI (CI=true) the test fails with the reason: CTest counts a skip as a pass, so a skip there
// would let the round trips silently not run. On a developer's machine without the peer it is
// skipped with the reason. Use it in a test body or SetUp (it returns from the function).
#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

inline bool peerRequired()
{
    return qgetenv("CI").trimmed().toLower() == "true";
}

#define REQUIRE_PEER_STARTED(started)                                                                 \
    do {                                                                                              \
        const auto& requirePeerStatus_ = (started);                                                   \
        if (!requirePeerStatus_.ok()) {                                                               \
            if (peerRequired())                                                                       \
                FAIL() << "the peer did not start (required under CI): "                              \
                       << requirePeerStatus_.error().toStdString();                                   \
            else                                                                                      \
                GTEST_SKIP() << "the peer did not start: " << requirePeerStatus_.error().toStdString(); \
        }                                                                                             \
    } while (false)
