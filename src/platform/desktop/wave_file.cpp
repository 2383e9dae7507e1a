/*
 * Writes and reads mono 16-bit PCM wave files. pcm16 wraps samples in a 44-byte RIFF header,
 * kavroChime synthesises the exit chime into such bytes, and durationMs walks a file's chunks to
 * turn its data size into milliseconds. Every multi-byte field goes through the little-endian put
 * and get helpers.
 */
#include "platform/desktop/wave_file.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace {

void put32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void put16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

quint32 get32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 get16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

namespace WaveFile {

QByteArray pcm16(const QVector<qint16>& samples, int sampleRate) {
    // Two bytes per mono 16-bit sample: 1000 samples give a data size of 2000 and a RIFF size of
    // 2036, which is the 44-byte header less the 8 bytes of the RIFF tag and size field, plus the
    // data.
    const auto dataSize = static_cast<quint32>(samples.size() * 2);
    QByteArray bytes;
    bytes.append("RIFF");
    put32(bytes, 36 + dataSize);
    bytes.append("WAVE");
    bytes.append("fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, static_cast<quint32>(sampleRate));
    put32(bytes, static_cast<quint32>(sampleRate * 2));
    put16(bytes, 2);
    put16(bytes, 16);
    bytes.append("data");
    put32(bytes, dataSize);
    for (qint16 sample : samples)
        put16(bytes, static_cast<quint16>(sample));
    return bytes;
}

QByteArray kavroChime() {
    const int rate = 22050;
    struct Note {
        double frequency;
        double start;
        double length;
    };
    // E6 then A5, each with a soft attack and a bell-like decay; 0.9 seconds in all.
    const Note notes[] = {{1318.51, 0.0, 0.55}, {880.0, 0.25, 0.65}};
    // 22050 × 0.9 gives 19845 samples; the second note starts at 0.25 s, so it overlaps the first.
    const int count = static_cast<int>(rate * 0.9);
    QVector<qint16> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0.0;
        for (const Note& note : notes) {
            const double local = t - note.start;
            if (local < 0.0 || local > note.length)
                continue;
            const double attack = std::min(1.0, local / 0.01);
            // The attack ramps from 0 to 1 over a note's first 10 ms, the release falls to 0 over
            // its last 50 ms, and the exponential fades it along the way.
            const double release = std::min(1.0, (note.length - local) / 0.05);
            const double envelope = attack * release * std::exp(-4.0 * local);
            const double phase = 2.0 * std::numbers::pi * note.frequency * local;
            value += envelope * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
        }
        // Overlapping notes can sum past 1, so the mix is scaled by 0.35 and clamped before it
        // becomes a 16-bit sample.
        samples[i] = static_cast<qint16>(std::lround(std::clamp(value * 0.35, -1.0, 1.0) * 32767));
    }
    return pcm16(samples, rate);
}

qint64 durationMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Only the first 64 KiB are searched, so a data chunk whose header lies beyond them gives -1.
    const QByteArray bytes = file.read(1 << 16);
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = get32(bytes, at + 4);
        if (id == "fmt " && at + 8 + 16 <= bytes.size()) {
            byteRate = get32(bytes, at + 8 + 8);
            if (get16(bytes, at + 8 + 12) == 0)
                return -1;
        } else if (id == "data") {
            // The fmt chunk must come before the data chunk; without its byte rate no length can
            // be derived.
            if (byteRate == 0)
                return -1;
            // A data chunk that claims more than the file holds is cut at the file's end.
            const qint64 available = file.size() - (at + 8);
            const qint64 data = std::min<qint64>(size, available);
            // For example, 88200 data bytes at a byte rate of 44100 give 2000 ms.
            return data * 1000 / byteRate;
        }
        // A chunk of odd size carries one pad byte, so a 17-byte chunk moves at forward by 26.
        at += 8 + size + (size & 1);
    }
    return -1;
}

} // namespace WaveFile
