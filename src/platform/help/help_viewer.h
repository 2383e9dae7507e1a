#pragma once

#include "platform/help/help_file.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

// The window of one help file: contents and keyword index beside the topic.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    HelpViewer(const QString& path, const HelpFile& file, QWidget* owner);

    QTabWidget* tabNavigation;
    QListWidget* lstContents;
    QLineEdit* txtKeyword;
    QListWidget* lstKeywords;
    QTextBrowser* txtTopic;

    QString path() const { return mPath; }
    QString currentTopic() const { return mCurrentTopic; }

    void showTopic(const QString& id);
    // Shows the topic of a context number; false when the file has none.
    bool showContext(int context);
    void showContents();
    void showIndex(const QString& keyword);
    void showHelpOnHelp();
    // Shows the window above the owner, keeping it usable while the owner is modal.
    void attachTo(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOnScreen(const QWidget* beside);
    void filterKeywords(const QString& text);
    void openKeyword();

    QString mPath;
    HelpFile mFile;
    QString mCurrentTopic;
    QList<QPair<QString, QStringList>> mIndex;
    bool mPlaced = false;
};
