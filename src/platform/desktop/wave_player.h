#pragma once

#include <QString>
#include <QStringList>

// Synchronous playback of a wave file through the desktop's own sound player programs
// (PipeWire's pw-play, PulseAudio's paplay, ALSA's aplay: whichever is installed), each run
// with the file as its one argument. The wait is bounded by the sound's length plus a few
// seconds; a missing file, a file that is no wave, no player or no audio device plays
// nothing and returns false.
namespace WavePlayer {

inline constexpr int kGraceMs = 3000;

bool play(const QString& path);

// The players tried in order (program names or paths). Tests install their own.
QStringList players();
void setPlayers(const QStringList& players); // empty: the default list

} // namespace WavePlayer
