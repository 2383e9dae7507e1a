#include "platform/desktop/wave_player.h"

#include "platform/desktop/wave_file.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QStringList& playerOverride() {
    static QStringList players;
    return players;
}

QString resolve(const QString& player) {
    if (player.contains(QLatin1Char('/')))
        return QFileInfo(player).isExecutable() ? player : QString();
    return QStandardPaths::findExecutable(player);
}

} // namespace

namespace WavePlayer {

QStringList players() {
    if (!playerOverride().isEmpty())
        return playerOverride();
    return {QStringLiteral("pw-play"), QStringLiteral("paplay"), QStringLiteral("aplay")};
}

void setPlayers(const QStringList& list) {
    playerOverride() = list;
}

bool play(const QString& path) {
    const qint64 length = WaveFile::durationMs(path);
    if (length < 0)
        return false;
    const int limit = static_cast<int>(std::min<qint64>(length, 10 * 60 * 1000)) + kGraceMs;
    // One deadline for all the players tried, so the wait stays bounded.
    const QDeadlineTimer deadline(limit);
    for (const QString& player : players()) {
        const QString program = resolve(player);
        if (program.isEmpty())
            continue;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, {path});
        if (!process.waitForStarted(kGraceMs))
            continue;
        if (!process.waitForFinished(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
            // Stuck (a sound server that does not answer): give up on sound.
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        // This player could not play (no server, no device): try the next one.
    }
    return false;
}

} // namespace WavePlayer
