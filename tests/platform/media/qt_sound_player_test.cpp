// The Qt sound player: the length it reads from a WAV file's header (which ends a sound where no
// audio output reports the end), and a missing file failing at once.
#include "platform/media/qt_sound_player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds small WAV files in memory, writes them to a temporary directory and hands their paths to
// the player. One test checks the length computed from the header, the others the signals that
// follow play(). The byte helpers feed wav(), whose fixed format makes 1,600 data bytes last 100
// ms.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The low bytes come first, so the first two of the four are the 16-bit value.
QByteArray le16(quint16 v) { return le32(v).left(2); }

// A PCM WAV of `dataBytes` bytes at 8,000 Hz, mono, 16 bits (16,000 bytes a second), with an
// extra chunk (odd-sized, so padded) before the samples when asked.
QByteArray wav(quint32 dataBytes, bool extraChunk)
{
    // The byte rate is 8000 samples of 2 bytes, 16000 a second; the length follows from it: 8000
    // data bytes give 500 ms.
    QByteArray fmt = le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(quint32(fmt.size())) + fmt;
    // The chunk size says 3 without the padding byte, so a reader must skip 4 bytes to land on
    // "data".
    if (extraChunk)
        body += QByteArray("LIST") + le32(3) + QByteArray("abc") + QByteArray(1, '\0');
    body += QByteArray("data") + le32(dataBytes) + QByteArray(int(dataBytes), '\0');
    return "RIFF" + le32(quint32(body.size())) + body;
}

TEST(QtSoundPlayerTest, TheLengthOfAWavFileIsReadFromItsHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* what;
        QByteArray bytes;
        std::optional<int> lengthMs;
    };
    // Zero and nullopt differ: a valid header with no samples has length 0, an unreadable one has
    // none. The cut at 30 bytes falls inside the byte rate, which fills bytes 28 to 31.
    const Row rows[] = {
        {"nominal: 1,600 bytes at 16,000 a second", wav(1600, false), 100},
        {"nominal: a padded chunk before the samples", wav(8000, true), 500},
        {"edge: no samples", wav(0, false), 0},
        {"robustness: not a WAV file", QByteArray("ID3\x03 not a wave at all"), std::nullopt},
        {"robustness: cut off before the samples", wav(1600, false).left(30), std::nullopt},
        {"robustness: empty", QByteArray(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QFile file(dir.filePath(QStringLiteral("s.wav")));
        // Each row reuses the same name, so truncating keeps bytes of a longer earlier row out of
        // a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        file.close();
        EXPECT_EQ(platform::media::QtSoundPlayer::wavLengthMs(file.fileName()), row.lengthMs);
    }
    EXPECT_EQ(platform::media::QtSoundPlayer::wavLengthMs(dir.filePath(QStringLiteral("none.wav"))), std::nullopt);
}

TEST(QtSoundPlayerTest, AMissingFileFailsAtOnce)
{
    platform::media::QtSoundPlayer player;
    QSignalSpy failed(&player, &platform::media::SoundPlayer::failed);
    QSignalSpy started(&player, &platform::media::SoundPlayer::started);
    player.play(QStringLiteral("/nonexistent/typing.wav"));
    // No event loop runs after play(), so the failure has to be emitted during the call itself.
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(started.size(), 0);
}

TEST(QtSoundPlayerTest, ASoundEndsOnceItsLengthHasPassedWithOrWithoutAnAudioOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("tick.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav(1600, false));
    file.close();
    platform::media::QtSoundPlayer player;
    QSignalSpy finished(&player, &platform::media::SoundPlayer::finished);
    QSignalSpy failed(&player, &platform::media::SoundPlayer::failed);
    player.setVolume(0);
    player.play(file.fileName());
    // The longest expected wait: the start timeout, the clip's 100 ms and the end grace. The wait
    // below adds 2000 ms for slow machines.
    const int bound = platform::media::QtSoundPlayer::kStartTimeoutMs + 100 + platform::media::QtSoundPlayer::kEndGraceMs;
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() + failed.size() > 0; }, bound + 2000));
    // Either signal passes, as a machine may have no audio output.
    EXPECT_EQ(finished.size() + failed.size(), 1);
}

} // namespace
