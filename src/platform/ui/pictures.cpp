#include "platform/ui/pictures.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Installed with the program (scripts/deps.sh); used when the desktop names no theme, as on a
// bare X server or the offscreen platform.
const QString kFallbackTheme = QStringLiteral("Adwaita");

void useFallbackThemeWhereNoneIsSet() {
    static const bool done = [] {
        // Not every platform looks for themes in the system's data folders (offscreen does not).
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder))
                paths.append(folder);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackThemeName(kFallbackTheme);
        const QString desktop = QIcon::themeName();
        if (desktop.isEmpty() || desktop == QLatin1String("hicolor"))
            QIcon::setThemeName(kFallbackTheme);
        return true;
    }();
    Q_UNUSED(done);
}

// A picture whose disabled form is grey and faint, so that a disabled button looks disabled
// even when its picture is grey by nature (a copy, a page).
class FadedWhenDisabled : public QIconEngine {
public:
    explicit FadedWhenDisabled(const QIcon& picture)
        : mPicture(picture) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap normal =
            mPicture.pixmap(size, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
        if (mode != QIcon::Disabled || normal.isNull())
            return normal;
        QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grey = 96 + qGray(line[x]) * 5 / 8;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
            }
        }
        QPixmap faded = QPixmap::fromImage(image);
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        return faded;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return mPicture.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return mPicture.availableSizes(mode, state);
    }

    QString iconName() override { return mPicture.name(); }
    bool isNull() override { return mPicture.isNull(); }
    QString key() const override { return QStringLiteral("FadedWhenDisabled"); }
    QIconEngine* clone() const override { return new FadedWhenDisabled(mPicture); }

private:
    QIcon mPicture;
};

QIcon fadedWhenDisabled(const QIcon& picture) {
    return picture.isNull() ? picture : QIcon(new FadedWhenDisabled(picture));
}

QIcon drawing(const char* name) {
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
}

} // namespace

namespace Pictures {

QIcon themed(const QString& name) {
    useFallbackThemeWhereNoneIsSet();
    return fadedWhenDisabled(QIcon::fromTheme(name));
}

// No theme has pictures of an owner, a cabinet or a hanging folder that tell them apart from
// each other and from a plain folder, and a theme's document is too faint beside them: the
// levels are the program's own drawings.
const QHash<QString, const char*>& levelDrawings() {
    static const QHash<QString, const char*> drawings{
        {QStringLiteral("Database"), "catalogue"},
        {QStringLiteral("FolderOwner"), "folder-owner"},
        {QStringLiteral("FileCabinet"), "file-cabinet"},
        {QStringLiteral("HangingFolder"), "hanging-folder"},
        {QStringLiteral("FileFolder"), "file-folder"},
        {QStringLiteral("Document"), "document"},
    };
    return drawings;
}

QIcon level(const QString& imageKey) {
    const char* own = levelDrawings().value(imageKey);
    return own ? fadedWhenDisabled(drawing(own)) : QIcon();
}

QHash<QString, QIcon> levels() {
    QHash<QString, QIcon> pictures;
    for (auto own = levelDrawings().cbegin(); own != levelDrawings().cend(); ++own)
        pictures.insert(own.key(), fadedWhenDisabled(drawing(own.value())));
    return pictures;
}

} // namespace Pictures
