#include "platform/desktop/desktop.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// Until the program installs the real services, nothing reaches the desktop: a test that
// forgot its double launches no browser and plays no sound.
class InertDesktop : public DesktopServices {
public:
    int openDocument(const QString&) override { return SE_ERR_NOASSOC; }
    void openWith(QWidget*, const QString&) override {}
    bool openWebPage(const QString&) override { return false; }
    bool openMail(const QString&, const QString&) override { return false; }
    bool startProgram(const QString&) override { return false; }
    QString browseForFolder(QWidget*, const QString&) override { return QString(); }
    bool getOpenFileName(OpenFileName&) override { return false; }
    bool getSaveFileName(OpenFileName&) override { return false; }
    std::uint32_t getVersion() override { return 10; }
    std::int32_t specialFolderPath(int, QString& path) override {
        path.clear();
        return E_FAIL;
    }
    bool fileTimes(const QString&, FILETIME&, FILETIME&, FILETIME&) override { return false; }
    bool playWave(const QString&) override { return false; }
};

DesktopServices*& installed() {
    static InertDesktop inert;
    static DesktopServices* services = &inert;
    return services;
}

} // namespace

void setDesktopServices(DesktopServices* services) {
    installed() = services;
}

DesktopServices& Desktop() {
    return *installed();
}

QString MailUrl(const QString& address, const QString& subject) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address is the path: a "?" or "#" in it is escaped and cannot start fields.
    url.setPath(address, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

bool IsWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
