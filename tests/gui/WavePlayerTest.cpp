/*
 * Checks the way of a sound from the embedded resource to the audio output. CWavePlayer looks a
 * name up among the resources and hands the wave image to a sound output; its tests use
 * FakeSoundOutput, which records plays, stops and the last image, except one that uses
 * AudioSinkOutput. Beneath the player, WaveImage::Parse is fed images put together by Chunk, Fmt
 * and Riff, and WaveSampleStream is read directly. The output must outlive the player, whose
 * destructor stops it.
 */
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QResource>
#include <QtEndian>
#include <QtTest>
#include <cstdlib>

#include "AudioSinkOutput.h"
#include "CWavePlayer.h"
#include "FakeSoundOutput.h"
#include "WaveImage.h"
#include "WaveSampleStream.h"

namespace {

const QString kSoundPath = QStringLiteral(":/sounds/LAUNCHSOUND.wav");

// Empty when the resource cannot be opened. U16 and U32 do not check their offsets, so the size
// has to be tested before they are used on the result.
QByteArray EmbeddedSound() {
    QFile file(kSoundPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint16 U16(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 U32(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Builds tag, size, body and, for an odd body, a pad byte that the size leaves out: "abc" becomes
// 4 + 4 + 3 + 1 = 12 bytes with a size of 3. A claimedSize of 0 or more is written in place of the
// real length, for a chunk whose header is wrong. The tag must have four characters.
QByteArray Chunk(const char* tag, const QByteArray& body, qint64 claimedSize = -1) {
    QByteArray chunk(tag, 4);
    const quint32 size = quint32(claimedSize < 0 ? body.size() : claimedSize);
    chunk.append(reinterpret_cast<const char*>(&size), 4);  // little-endian machine
    chunk.append(body);
    if (body.size() % 2 == 1) {
        chunk.append('\0');
    }
    return chunk;
}

// Derives the frame size and the byte rate: 2 channels of 16 bits at 44100 give 4 bytes a frame
// and 176400 a second. The division rounds down, so 4-bit mono gives a frame of 0 bytes. The bytes
// of extra follow the 16 fixed ones and count towards the chunk's size.
QByteArray Fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, QByteArray extra = {}) {
    QByteArray body(16, '\0');
    const quint16 align = quint16(channels * bits / 8);
    qToLittleEndian<quint16>(tag, body.data());
    qToLittleEndian<quint16>(channels, body.data() + 2);
    qToLittleEndian<quint32>(rate, body.data() + 4);
    qToLittleEndian<quint32>(rate * align, body.data() + 8);
    qToLittleEndian<quint16>(align, body.data() + 12);
    qToLittleEndian<quint16>(bits, body.data() + 14);
    return Chunk("fmt ", body + extra);
}

// The outer size covers the form type and the chunks but not its own 8-byte header, so it is the
// image length minus 8.
QByteArray Riff(const QByteArray& chunks, const char* form = "WAVE") {
    return Chunk("RIFF", QByteArray(form, 4) + chunks);
}

// The sample data of an extensible header: 22 more bytes ending in the sub-format identifier.
QByteArray ExtensibleTail(quint16 subFormat) {
    // The 24 bytes are a 2-byte count, which holds 22, and the 22 it counts. The sub-format starts
    // at 8, after the count, 2 bytes of valid bits and 4 of channel mask; those two fields and the
    // rest of the identifier stay zero.
    QByteArray extra(24, '\0');
    qToLittleEndian<quint16>(22, extra.data());
    qToLittleEndian<quint16>(subFormat, extra.data() + 8);
    return extra;
}

int g_nMessages = 0;
void CountMessages(QtMsgType, const QMessageLogContext&, const QString&) {
    ++g_nMessages;
}

}  // namespace

class WavePlayerTest : public QObject {
    Q_OBJECT

private slots:
    // The embedded sound.
    void embeddedSoundHasExactLayout();
    void embeddedSoundIsClean();

    // Loading and playing, seen through the test output.
    void playWithoutLoadIsSilent();
    void loadFindsNamesWithoutCase_data();
    void loadFindsNamesWithoutCase();
    void failedLoadStopsAndEmptiesLoadedPlayer();
    void playHandsOverImageAndLoopFlag();
    void unloadAndDestructorStop();
    void loadFromModule_data();
    void loadFromModule();

    // The real audio output (none on a build machine).
    void realOutputReturnsAtOnceWithoutWarningsPerCall();

    // The pieces under the player.
    void parseWaveImage_data();
    void parseWaveImage();
    void streamPlaysOnceOrLoops();
};

void WavePlayerTest::embeddedSoundHasExactLayout() {
    const QByteArray wave = EmbeddedSound();
    // The chunks add up: 12 for the RIFF header and form, 24 for fmt, 8 + 46336 for data and 8 + 8
    // for inst make 46396. A wrong size ends the test here, before the reads at fixed offsets
    // below.
    QCOMPARE(wave.size(), 46396);

    QCOMPARE(wave.first(4), "RIFF");
    QCOMPARE(U32(wave, 4), 46396u - 8);
    QCOMPARE(wave.sliced(8, 4), "WAVE");

    QCOMPARE(wave.sliced(12, 4), "fmt ");
    QCOMPARE(U32(wave, 16), 16u);
    QCOMPARE(U16(wave, 20), 1);       // PCM
    QCOMPARE(U16(wave, 22), 1);       // mono
    QCOMPARE(U32(wave, 24), 22050u);  // samples per second
    QCOMPARE(U32(wave, 28), 44100u);  // bytes per second
    QCOMPARE(U16(wave, 32), 2);       // bytes per frame
    QCOMPARE(U16(wave, 34), 16);      // bits per sample

    QCOMPARE(wave.sliced(36, 4), "data");
    QCOMPARE(U32(wave, 40), 46336u);

    // The samples start at 44, after the data chunk's header at 36, so inst starts at 46380; the
    // data length is even, so no pad byte comes between.
    const qsizetype inst = 44 + 46336;
    QCOMPARE(wave.sliced(inst, 4), "inst");
    QCOMPARE(U32(wave, inst + 4), 8u);
    QCOMPARE(inst + 8 + 8, wave.size());

    // Stored as is, so the player can use the binary's own memory.
    QCOMPARE(QResource(kSoundPath).compressionAlgorithm(), QResource::NoCompression);
}

void WavePlayerTest::embeddedSoundIsClean() {
    const QByteArray wave = EmbeddedSound();
    QVERIFY(wave.size() >= 44 + 46336);
    const int count = 46336 / 2;
    QList<int> samples;
    for (int i = 0; i < count; ++i) {
        // The cast restores the sign, 0xFFFF becoming -1. The list holds int because the magnitude
        // of -32768 does not fit in 16 bits.
        samples.append(qint16(U16(wave, 44 + 2 * i)));
    }
    int peak = 0;
    for (int s : samples) {
        peak = qMax(peak, std::abs(s));
    }
    QVERIFY2(peak > 8000, "the chime is too quiet");
    QVERIFY2(peak < 29000, "the chime comes close to clipping");
    // It starts and ends at rest, so neither edge clicks.
    QVERIFY(std::abs(samples.first()) < 64);
    // The end is held to a tighter limit than the first sample, over 32 samples or about 1.5 ms; a
    // failure prints the sample's index.
    for (int i = count - 32; i < count; ++i) {
        QVERIFY2(std::abs(samples[i]) <= 16, qPrintable(QString::number(i)));
    }
}

void WavePlayerTest::playWithoutLoadIsSilent() {
    FakeSoundOutput output;
    CWavePlayer player(output);
    QCOMPARE(player.Play(false), false);
    QCOMPARE(player.Play(true), false);
    QCOMPARE(output.plays, 0);
}

// A name must match the resource's whole base name with only case ignored: an extension, a prefix
// or a directory makes it unknown.
void WavePlayerTest::loadFindsNamesWithoutCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("stored spelling") << "LAUNCHSOUND" << true;
    QTest::newRow("mixed case") << "LaunchSound" << true;
    QTest::newRow("lower case") << "launchsound" << true;
    QTest::newRow("unknown") << "NoSuchSound" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("file name") << "LaunchSound.wav" << false;
    QTest::newRow("prefix only") << "Launch" << false;
    QTest::newRow("path") << "../sounds/LAUNCHSOUND" << false;
}

void WavePlayerTest::loadFindsNamesWithoutCase() {
    QFETCH(QString, name);
    QFETCH(bool, found);
    FakeSoundOutput output;
    CWavePlayer player(output);
    // A null module means the program's own sounds. Play then has to repeat the load's outcome, so
    // a failed load may leave nothing to play.
    QCOMPARE(player.LoadFromResource(name, QString()), found);
    QCOMPARE(player.Play(false), found);
    QCOMPARE(output.plays, found ? 1 : 0);
    if (found) {
        QCOMPARE(output.lastWave, EmbeddedSound());
    }
}

void WavePlayerTest::failedLoadStopsAndEmptiesLoadedPlayer() {
    FakeSoundOutput output;
    CWavePlayer player(output);
    QVERIFY(player.LoadFromResource(QStringLiteral("LaunchSound")));
    QVERIFY(player.Play(true));
    const int stopsBefore = output.stops;

    // A failed load does not fall back to the previous sound: Play refuses afterwards and the play
    // count stays at 1.
    QCOMPARE(player.LoadFromResource(QStringLiteral("Missing")), false);
    QCOMPARE(output.stops, stopsBefore + 1);  // the looping sound was cut off
    QCOMPARE(player.Play(false), false);
    QCOMPARE(output.plays, 1);

    // A good load afterwards works again.
    QVERIFY(player.LoadFromResource(QStringLiteral("launchSOUND")));
    QVERIFY(player.Play(false));
}

void WavePlayerTest::playHandsOverImageAndLoopFlag() {
    FakeSoundOutput output;
    CWavePlayer player(output);
    QVERIFY(player.LoadFromResource(QStringLiteral("LaunchSound")));

    QVERIFY(player.Play(false));
    QCOMPARE(output.lastLoop, false);
    // Nothing copied: the output gets the resource's own memory.
    QCOMPARE(static_cast<const void*>(output.lastWave.data()), QResource(kSoundPath).data());
    QCOMPARE(output.lastWave.size(), 46396);

    QVERIFY(player.Play(true));
    QCOMPARE(output.lastLoop, true);

    // The output's answer is the result; the player stays loaded.
    output.answer = false;
    QCOMPARE(player.Play(false), false);
    output.answer = true;
    QCOMPARE(player.Play(false), true);
    // Four calls reached the output, since the fake counts the one it refused too.
    QCOMPARE(output.plays, 4);
}

void WavePlayerTest::unloadAndDestructorStop() {
    FakeSoundOutput output;
    {
        // The player sits in an inner block so that its destructor runs while output is still
        // there to count the stop.
        CWavePlayer player(output);
        QVERIFY(player.LoadFromResource(QStringLiteral("LaunchSound")));
        QVERIFY(player.Play(true));
        const int stopsBefore = output.stops;
        player.Unload();
        QCOMPARE(output.stops, stopsBefore + 1);
        QCOMPARE(player.Play(false), false);
        QCOMPARE(output.plays, 1);

        // Two stops are counted so far, from the first load and Unload; this load makes three and
        // the end of the block four.
        QVERIFY(player.LoadFromResource(QStringLiteral("LaunchSound")));
        QVERIFY(player.Play(true));
    }
    // The loaded player's destructor stopped the looping sound: every load and the destructor
    // each stop once, and so did the explicit Unload.
    QCOMPARE(output.stops, 4);
}

void WavePlayerTest::loadFromModule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("found");
    QTest::newRow("module root") << "chime"
                                 << ":/test-module" << true;
    QTest::newRow("without colon, other case") << "CHIME"
                                               << "/test-module" << true;
    QTest::newRow("trailing slash") << "Chime"
                                    << ":/test-module/" << true;
    // The two places are searched apart: a null module looks only in the program, and a named
    // module does not fall back to the program's sounds.
    QTest::newRow("not in the program") << "chime" << QString() << false;
    QTest::newRow("program's sound not in module") << "LaunchSound"
                                                   << ":/test-module" << false;
    QTest::newRow("unknown module") << "chime"
                                    << ":/no-such-module" << false;
}

void WavePlayerTest::loadFromModule() {
    QFETCH(QString, name);
    QFETCH(QString, module);
    QFETCH(bool, found);
    // The module's copy is stored compressed, so a load must unpack it.
    QVERIFY(QResource(QStringLiteral(":/test-module/sounds/Chime.wav")).compressionAlgorithm() !=
            QResource::NoCompression);

    FakeSoundOutput output;
    CWavePlayer player(output);
    QCOMPARE(player.LoadFromResource(name, module), found);
    QCOMPARE(player.Play(false), found);
    if (found) {
        // Once unpacked, the module's sound has the same bytes as the program's, so one reference
        // serves both tests.
        QCOMPARE(output.lastWave, EmbeddedSound());
    }
}

void WavePlayerTest::realOutputReturnsAtOnceWithoutWarningsPerCall() {
    const bool haveOutput = !QMediaDevices::defaultAudioOutput().isNull();
    {
        AudioSinkOutput output;
        CWavePlayer player(output);
        QVERIFY(player.LoadFromResource(QStringLiteral("LaunchSound")));
        // The first use of the audio system may report once that there is no server.
        QCOMPARE(player.Play(false), haveOutput);

        g_nMessages = 0;
        const QtMessageHandler previous = qInstallMessageHandler(CountMessages);
        // The results are kept and compared only once the old handler is back: a failing QCOMPARE
        // returns at once and would leave the counting handler installed.
        const bool again = player.Play(false);
        const bool looped = player.Play(true);
        const bool afterReload =
            player.LoadFromResource(QStringLiteral("LaunchSound")) && player.Play(false);
        qInstallMessageHandler(previous);
        QCOMPARE(again, haveOutput);
        QCOMPARE(looped, haveOutput);
        QCOMPARE(afterReload, haveOutput);
        if (!haveOutput) {
            QCOMPARE(g_nMessages, 0);
        }

        player.Unload();
        QCOMPARE(player.Play(false), false);
        QVERIFY(player.LoadFromResource(QStringLiteral("LaunchSound")));
        // The result is not needed: with a device the loop is still playing when the block ends,
        // and the player, declared last, is destroyed before the output it stops.
        player.Play(true);
    }
    // The destructor stopped the looping sound; stopped outputs are released from the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// For an image that must not parse, sampleFormat is Unknown and the other columns are fillers that
// parseWaveImage does not compare.
void WavePlayerTest::parseWaveImage_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("sampleFormat");  // QAudioFormat::Unknown: not playable
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QByteArray>("samples");

    // Eight bytes divide evenly into the frames used by the playable rows below: four of 2 bytes
    // or two of 4.
    const QByteArray pcm = QByteArray::fromHex("0100ff7f0080fffe");
    const QByteArray mono16 = Fmt(1, 1, 22050, 16);
    const int none = QAudioFormat::Unknown;

    QTest::newRow("embedded sound") << EmbeddedSound() << int(QAudioFormat::Int16) << 1 << 22050
                                    << EmbeddedSound().sliced(44, 46336);
    QTest::newRow("16-bit mono") << Riff(mono16 + Chunk("data", pcm)) << int(QAudioFormat::Int16)
                                 << 1 << 22050 << pcm;
    QTest::newRow("8-bit stereo") << Riff(Fmt(1, 2, 8000, 8) + Chunk("data", pcm))
                                  << int(QAudioFormat::UInt8) << 2 << 8000 << pcm;
    QTest::newRow("32-bit float") << Riff(Fmt(3, 1, 48000, 32) + Chunk("data", pcm))
                                  << int(QAudioFormat::Float) << 1 << 48000 << pcm;
    QTest::newRow("extensible PCM")
        << Riff(Fmt(0xFFFE, 2, 44100, 16, ExtensibleTail(1)) + Chunk("data", pcm))
        << int(QAudioFormat::Int16) << 2 << 44100 << pcm;
    // LIST takes 12 bytes for its 3 of body; a parser that moved on by 11 would start the next tag
    // at the pad byte.
    QTest::newRow("odd chunk before fmt is skipped with its pad byte")
        << Riff(Chunk("LIST", "abc") + mono16 + Chunk("data", pcm)) << int(QAudioFormat::Int16) << 1
        << 22050 << pcm;
    QTest::newRow("chunk after data ignored")
        << Riff(mono16 + Chunk("data", pcm) + Chunk("inst", QByteArray(8, '\x7f')))
        << int(QAudioFormat::Int16) << 1 << 22050 << pcm;
    QTest::newRow("data size beyond the end is cut to what is there")
        << Riff(mono16 + Chunk("data", pcm, 1000)) << int(QAudioFormat::Int16) << 1 << 22050 << pcm;
    // Five bytes hold two 2-byte frames and one byte over; the pad byte that Chunk adds must not
    // be taken to complete a third.
    QTest::newRow("half frame at the end dropped")
        << Riff(mono16 + Chunk("data", pcm.first(5))) << int(QAudioFormat::Int16) << 1 << 22050
        << pcm.first(4);

    QTest::newRow("not RIFF") << Riff(mono16 + Chunk("data", pcm)).replace(0, 4, "RIFX") << none
                              << 0 << 0 << QByteArray();
    QTest::newRow("not WAVE") << Riff(mono16 + Chunk("data", pcm), "AVI ") << none << 0 << 0
                              << QByteArray();
    QTest::newRow("header only") << Riff({}) << none << 0 << 0 << QByteArray();
    // The cut at 30 falls 10 bytes into the 16-byte fmt body, after 12 bytes of RIFF header and
    // form and 8 of chunk header.
    QTest::newRow("cut inside fmt")
        << Riff(mono16 + Chunk("data", pcm)).first(30) << none << 0 << 0 << QByteArray();
    QTest::newRow("no data chunk") << Riff(mono16) << none << 0 << 0 << QByteArray();
    // The order counts: samples that come before their format are refused, though both chunks are
    // there.
    QTest::newRow("data before fmt")
        << Riff(Chunk("data", pcm) + mono16) << none << 0 << 0 << QByteArray();
    QTest::newRow("empty data") << Riff(mono16 + Chunk("data", {})) << none << 0 << 0
                                << QByteArray();
    // Fmt writes a frame size of 0 here, since 4 / 8 rounds down, and again in the row without
    // channels, so neither gives a frame size to divide by.
    QTest::newRow("ADPCM") << Riff(Fmt(2, 1, 22050, 4) + Chunk("data", pcm)) << none << 0 << 0
                           << QByteArray();
    QTest::newRow("24-bit") << Riff(Fmt(1, 1, 22050, 24) + Chunk("data", pcm)) << none << 0 << 0
                            << QByteArray();
    QTest::newRow("no channels") << Riff(Fmt(1, 0, 22050, 16) + Chunk("data", pcm)) << none << 0
                                 << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << none << 0 << 0 << QByteArray();
}

void WavePlayerTest::parseWaveImage() {
    QFETCH(QByteArray, image);
    QFETCH(int, sampleFormat);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(QByteArray, samples);

    // The result points into image, so image has to stay alive and unchanged while parsed is used.
    const std::optional<WaveImage> parsed = WaveImage::Parse(image);
    QCOMPARE(parsed.has_value(), sampleFormat != QAudioFormat::Unknown);
    if (parsed) {
        QCOMPARE(int(parsed->m_format.sampleFormat()), sampleFormat);
        QCOMPARE(parsed->m_format.channelCount(), channels);
        QCOMPARE(parsed->m_format.sampleRate(), rate);
        QCOMPARE(parsed->m_samples, samples);
        // A view into the image, not a copy.
        QVERIFY(parsed->m_samples.data() >= image.constData() &&
                parsed->m_samples.data() < image.constData() + image.size());
    }
}

void WavePlayerTest::streamPlaysOnceOrLoops() {
    const QByteArray samples = QByteArray::fromHex("00112233445566778899");

    WaveSampleStream once(samples, false);
    QVERIFY(once.open(QIODevice::ReadOnly));
    QByteArray got;
    // Ten bytes read by threes come as 3, 3, 3 and 1; the empty read after them ends the loop.
    for (QByteArray part; !(part = once.read(3)).isEmpty();) {
        got += part;
    }
    QCOMPARE(got, samples);
    QVERIFY(once.atEnd());
    QCOMPARE(once.bytesAvailable(), 0);

    WaveSampleStream looping(samples, true);
    QVERIFY(looping.open(QIODevice::ReadOnly));
    got.clear();
    // Full reads give 28 bytes after four rounds, the second crossing the end at 10; shorter reads
    // would only take more rounds. The surplus is why 25 bytes are compared, against three copies
    // that make 30.
    while (got.size() < 25) {
        got += looping.read(7);  // reads that straddle the wrap
    }
    QCOMPARE(got.first(25), (samples + samples + samples).first(25));
    QVERIFY(!looping.atEnd());
    QVERIFY(looping.bytesAvailable() > 0);
}

QTEST_MAIN(WavePlayerTest)
#include "WavePlayerTest.moc"
