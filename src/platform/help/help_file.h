#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A help file of ours: one HTML document, readable in any browser, that holds
//   - a table from context number to topic:
//       <table class="contexts"> <tr><td>1</td><td>main-window</td></tr> ... </table>
//   - its topics, in the order of the contents:
//       <div class="topic" id="main-window" title="The main window" data-keywords="a; b">
//         ...HTML...
//       </div><!-- /topic -->
// Links between topics are written <a href="#topic-id">.
struct HelpTopic {
    QString id;
    QString title;
    QStringList keywords;
    QString html;
};

struct HelpFile {
    QString title;
    QList<HelpTopic> topics;
    QMap<int, QString> contexts; // context number -> topic id

    bool isEmpty() const { return topics.isEmpty(); }
    // The topic of an id or a context number; null when there is none.
    const HelpTopic* topic(const QString& id) const;
    const HelpTopic* topicForContext(int context) const;
    // Every keyword with the ids of the topics that list it, sorted without regard to case.
    QList<QPair<QString, QStringList>> keywordIndex() const;

    static HelpFile parse(const QString& text);
    // Reads a file; an empty HelpFile when it is missing or holds no topic.
    static HelpFile load(const QString& path);
};
