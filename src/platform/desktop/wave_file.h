#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Wave files of 16-bit PCM: the exit sound is made by the project itself, and the player
// needs a sound's length to bound its wait.
namespace WaveFile {

// The bytes of a mono 16-bit PCM wave file.
QByteArray pcm16(const QVector<qint16>& samples, int sampleRate);

// The project's exit sound: a short falling two-note chime.
QByteArray kavroChime();

// The length of a PCM wave file in milliseconds; -1 when the file is missing or no wave.
qint64 durationMs(const QString& path);

} // namespace WaveFile
