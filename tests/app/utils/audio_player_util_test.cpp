// Typing sounds: the sample each key plays in each pack (every sample that can be chosen is
// packaged), when nothing plays, the volume, one player per key released when its sound ends or
// fails, and disposal; then the real player on a packaged sample and on a missing one.
#include "app/utils/audio_player_util.h"

#include "app/config/app_settings.h"
#include "lumenkit/config/rv_global.h"
#include "platform/media/qt_sound_player.h"
#include "support/fake_sound_player.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Checks which sample a typed key plays, how loud it is, and how long the player behind it lives.
// The fixture keeps its preferences in a temporary folder and switches typing sounds on with the
// pack shuidi, so pressing A plays a sample without further setup. The tests with fakes hand
// AudioPlayerUtil the factory of FakeSoundPlayers and then finish or fail the made players by
// hand, while the last test uses the Qt player. A released player leaves livePlayers() at once,
// but its object goes only when deferred deletes are delivered.
class AudioPlayerUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        ASSERT_TRUE(settings.setKeyboardVoiceEnable(true).ok());
        ASSERT_TRUE(settings.setKeyboardVoiceId(u"shuidi"_s).ok());
    }
    // Runs before the fixture's members are destroyed, so the global state is reset while the
    // temporary folder still exists.
    void TearDown() override { RvGlobal::reset(); }
    // No event loop runs in a plain test body, so objects given to deleteLater() would stay alive;
    // naming the event type makes Qt deliver those deletions here.
    static void deferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir prefs;
    AppSettings settings;
    FakeSoundPlayers players;
};

// Every draw the pack's bound allows, one after another.
struct Draws {
    QList<qint64> drawn;
    // Below any bound that starts at 0 or higher, so the first draw returns min.
    qint64 next = -1;
    // The returned function keeps a pointer to this object, so the Draws must outlive every call
    // made through it.
    AudioPlayerUtil::RandomInt fn()
    {
        return [this](qint64 min, qint64 max) {
            EXPECT_LT(min, max);
            // Steps through the range and wraps, with max exclusive: for min 1 and max 4 the draws
            // are 1, 2, 3 and then 1 again, because 3 + 1 reaches max.
            next = next < min || next + 1 >= max ? min : next + 1;
            drawn.append(next);
            return next;
        };
    }
};

TEST_F(AudioPlayerUtilTest, SoundChoicePerPackWithEverySamplePackaged)
{
    struct Row {
        const char* id;
        QStringList numbered; // the numbered samples the ordinary keys draw
        QString backspace;    // the file each special key plays (a numbered one when the pack has none)
        QString enter;
        QString space;
    };
    const Row rows[] = {
        {"quanshui", {"1", "2", "3", "4", "5", "6", "7"}, "numbered", "Enter.wav", "numbered"},
        {"shuidi", {"1"}, "1.wav", "1.wav", "1.wav"},
        {"muyu", {"1"}, "Backspace.wav", "Enter.wav", "1.wav"},
        {"baoliegushou", {"1", "2", "3"}, "Backspace.wav", "Enter.wav", "Space.wav"},
        {"daziji", {"1", "2", "3", "4"}, "Backspace.wav", "Enter.wav", "Space.wav"},
        {"jixie1", {"1", "2", "3", "4"}, "numbered", "numbered", "numbered"},
        {"jixie2", {"1", "2"}, "Backspace.wav", "Enter.wav", "Space.wav"},
        {"jixie3", {"1", "2", "3"}, "Backspace.wav", "Enter.wav", "Space.wav"},
        {"Cherry_G80_3000", {"1", "2", "3", "4"}, "numbered", "numbered", "numbered"},
        {"Cherry_G80_3494", {"1", "2"}, "Backspace.wav", "Enter.wav", "Space.wav"},
    };
    // Fatal on purpose: the loop below pairs the two tables by position, and at(i) needs the index
    // to exist.
    ASSERT_EQ(AudioPlayerUtil::soundNames().size(), std::size(rows));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        const AudioData& pack = AudioPlayerUtil::soundNames().at(i);
        ASSERT_EQ(pack.id, QString::fromLatin1(row.id)) << "the table's order";
        EXPECT_EQ(AudioPlayerUtil::soundNamesMap().value(pack.id).name, pack.name);

        QStringList numbered;
        for (const QString& n : row.numbered)
            numbered.append(n + u".wav"_s);
        // Drawing as often as there are samples, and once more, reaches each exactly as the bound allows.
        for (const QString& label : {u"A"_s, u"1"_s, u"Tab"_s, u"Arrow Left"_s, u"，"_s}) {
            Draws draws;
            QSet<QString> chosen;
            // One draw more than there are samples: for three samples a correct bound wraps on the
            // fourth draw, a bound one too wide yields a fourth file, and one too narrow leaves a
            // file out. Comparing whole sets catches both, and a silent choice shows up as "none".
            for (int draw = 0; draw <= numbered.size(); ++draw)
                chosen.insert(AudioPlayerUtil::chooseFile(pack, label, draws.fn()).value_or(u"none"_s));
            EXPECT_EQ(chosen, QSet<QString>(numbered.begin(), numbered.end())) << label.toStdString();
        }
        const QList<std::pair<QString, QString>> special = {
            {u"Backspace"_s, row.backspace}, {u"Enter"_s, row.enter}, {u"Space"_s, row.space}};
        for (const auto& [label, expected] : special) {
            Draws draws;
            const QString file = AudioPlayerUtil::chooseFile(pack, label, draws.fn()).value_or(u"none"_s);
            if (expected == u"numbered")
                EXPECT_TRUE(numbered.contains(file)) << label.toStdString() << " played " << file.toStdString();
            else
                EXPECT_EQ(file, expected) << label.toStdString();
        }
        // The temporary Draws lives until the end of the full expression, which is long enough for
        // the function that points at it.
        for (const QString& silent : {u"Shift"_s, u"Shift Left"_s, u"Control"_s, u"Control Right"_s, u"Alt"_s,
                                      u"Alt Left"_s, u"Meta"_s, u"Meta Right"_s, u"Caps Lock"_s})
            EXPECT_EQ(AudioPlayerUtil::chooseFile(pack, silent, Draws().fn()), std::nullopt) << silent.toStdString();

        // Every file a key can choose is packaged, and is a WAV file.
        QStringList files = numbered;
        for (const auto& [label, expected] : special)
            if (expected != u"numbered")
                files.append(expected);
        // The list may repeat a file: shuidi gives 1.wav four times, once as a numbered sample and
        // once for each special key. It is then just opened again.
        for (const QString& file : files) {
            QFile sample(AudioPlayerUtil::kAssetFolder + pack.id + u'/' + file);
            ASSERT_TRUE(sample.open(QIODevice::ReadOnly)) << sample.fileName().toStdString();
            // A WAV file starts with RIFF in bytes 0 to 3, a size in bytes 4 to 7 and WAVE in
            // bytes 8 to 11; the size is not compared.
            const QByteArray head = sample.read(12);
            EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") << sample.fileName().toStdString();
        }
    }
}

TEST_F(AudioPlayerUtilTest, AKeyPlaysTheChosenPacksSampleAtTheChosenVolumeOrNothing)
{
    struct Row {
        const char* what;
        bool on;
        QString id;
        qint64 volume;
        QString label;
        QStringList played;
        // The player's scale is 0 to 1, so a setting of 40 becomes 0.4; -1 fills the rows where no
        // player is made and is not compared.
        double volumeSet;
    };
    const Row rows[] = {
        {"nominal: a letter in 水滴", true, u"shuidi"_s, 100, u"A"_s, {u":/assets/sounds/shuidi/1.wav"_s}, 1.0},
        {"nominal: Enter in 泉水", true, u"quanshui"_s, 40, u"Enter"_s, {u":/assets/sounds/quanshui/Enter.wav"_s}, 0.4},
        {"edge: volume 0 plays silently", true, u"muyu"_s, 0, u"Backspace"_s, {u":/assets/sounds/muyu/Backspace.wav"_s},
         0.0},
        {"nominal: typing sounds off", false, u"shuidi"_s, 100, u"A"_s, {}, -1},
        {"nominal: on, no pack chosen", true, u""_s, 100, u"A"_s, {}, -1},
        {"robustness: on, a pack that is not in the table", true, u"rain"_s, 100, u"A"_s, {}, -1},
        {"nominal: Caps Lock alone", true, u"shuidi"_s, 100, u"Caps Lock"_s, {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(settings.setKeyboardVoiceEnable(row.on).ok());
        ASSERT_TRUE(settings.setKeyboardVoiceId(row.id).ok());
        ASSERT_TRUE(settings.setKeyboardVoiceVolume(row.volume).ok());
        // New fakes for each row, so files() lists this row's sounds alone. They are declared
        // before the AudioPlayerUtil and so outlive it.
        FakeSoundPlayers made;
        AudioPlayerUtil audio(settings, made.factory());
        audio.playAudioByKey(row.label);
        EXPECT_EQ(made.files(), row.played);
        // A silent row makes no player, and first() must not be called on an empty list.
        if (!made.made.isEmpty())
            EXPECT_DOUBLE_EQ(made.made.first()->volume, row.volumeSet);
        EXPECT_EQ(audio.livePlayers(), row.played.size());
    }
}

TEST_F(AudioPlayerUtilTest, EachKeyHasItsOwnPlayerReleasedWhenItsSoundEndsOrFails)
{
    AudioPlayerUtil audio(settings, players.factory());
    for (const QString& key : {u"A"_s, u"B"_s, u"C"_s})
        audio.playAudioByKey(key);
    ASSERT_EQ(players.made.size(), 3);
    EXPECT_EQ(audio.livePlayers(), 3) << "quick keys overlap";

    players.made[1]->finish();
    EXPECT_EQ(audio.livePlayers(), 2);
    QStringList debug;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture; it reaches
    // the list through this static pointer. The pointer is set on a line of its own because a
    // static initializer would run just once.
    static QStringList* sink = nullptr;
    sink = &debug;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { sink->append(message); });
    players.made[0]->fail(u"device gone"_s);
    // Put back before the checks, so that the handler never writes to the local list after this
    // test has ended.
    qInstallMessageHandler(previous);
    EXPECT_EQ(debug, QStringList{u"音频播放失败: device gone"_s});
    EXPECT_EQ(audio.livePlayers(), 1);
    deferredDeletes();
    EXPECT_EQ(players.alive(), 1) << "released players are gone";
    players.made[2]->finish();
    // The second report arrives before any deferred delete is delivered, so the object still
    // exists; the count must stay at 0 and not drop below it.
    players.made[2]->finish();
    EXPECT_EQ(audio.livePlayers(), 0);
}

TEST_F(AudioPlayerUtilTest, DisposeStopsEverySoundAndReleasesEveryPlayer)
{
    auto audio = std::make_unique<AudioPlayerUtil>(settings, players.factory());
    audio->playAudioByKey(u"A"_s);
    audio->playAudio(u"shuidi/1.wav"_s);
    audio->dispose();
    EXPECT_EQ(audio->livePlayers(), 0);
    ASSERT_EQ(players.made.size(), 2);
    // Read before the deferred deletes are delivered, while the released players can still be
    // inspected.
    EXPECT_TRUE(players.made[0]->stopped && players.made[1]->stopped);
    players.made[0]->finish(); // a late report of a released player changes nothing
    deferredDeletes();
    EXPECT_EQ(players.alive(), 0);

    audio->playAudioByKey(u"A"_s);
    audio.reset(); // the owner closing disposes too
    // No deferred deletes are delivered in between, so the players must already be gone when the
    // destructor returns.
    EXPECT_EQ(players.alive(), 0);
}

TEST_F(AudioPlayerUtilTest, TheRealPlayerEndsOnAPackagedSampleAndFailsOnAMissingOne)
{
    AudioPlayerUtil audio(settings, platform::media::QtSoundPlayer::factory());
    audio.playAudio(u"shuidi/nope.wav"_s);
    // Checked without waiting, so the failure has to be reported and the player released inside
    // playAudio() itself.
    EXPECT_EQ(audio.livePlayers(), 0) << "a missing sample fails at once";
    // Played to its end where there is an audio output, failed where there is none: released either way.
    audio.playAudioByKey(u"A"_s);
    EXPECT_TRUE(waitUntil([&] { return audio.livePlayers() == 0; }));
}

} // namespace
