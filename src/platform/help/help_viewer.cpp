/*
 * Shows one help file in a window of its own: a Contents list and a filtered keyword Index on the
 * left, the chosen topic's HTML on the right, and a built-in page on using help. Clicks on
 * contents items, Enter or double-clicks on index entries, and links inside a topic all end in
 * showTopic, which looks the id up in the HelpFile and selects the matching contents row. The
 * Viewers service keeps one window per absolute file path and turns each help command into a call
 * on it. It then calls attachTo, which reparents the window onto the asking window or the active
 * modal dialog and places it on the screen the first time it is shown.
 */
#include "platform/help/help_viewer.h"

#include "platform/help/help.h"
#include "platform/ui/screen_area.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The id of the built-in page; showTopic checks it before the file's topics, so a file topic with
// this id is never shown.
const char* const kHelpOnHelp = "help-on-help";

const char* const kHelpOnHelpHtml = R"html(
<h1>How to use Help</h1>
<p>The Help window shows one topic at a time on its right. On its left are two tabs:</p>
<ul>
<li><b>Contents</b> lists every topic of the help file. Click a topic to read it.</li>
<li><b>Index</b> lists the keywords of the topics. Type the first letters of a word to
narrow the list, then double-click a keyword (or press Enter) to show its topic.</li>
</ul>
<p>Underlined words in a topic lead to other topics. Press F1 in a window of the program to
open the topic that belongs to it. Closing the program closes the Help window too.</p>
)html";

} // namespace

HelpViewer::HelpViewer(const QString& path, const HelpFile& file, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , mPath(path)
    , mFile(file)
    , mIndex(file.keywordIndex()) {
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing deletes the window; the QPointer kept by Viewers then reads null, and the next
    // command for the file builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(file.title.isEmpty() ? QFileInfo(path).fileName() : file.title);

    tabNavigation = new QTabWidget(this);
    tabNavigation->setObjectName(QStringLiteral("tabNavigation"));
    lstContents = new QListWidget;
    lstContents->setObjectName(QStringLiteral("lstContents"));
    for (const HelpTopic& topic : mFile.topics) {
        auto* item = new QListWidgetItem(topic.title, lstContents);
        // Each row carries its topic id, which showTopic matches against to select the row of the
        // topic on show.
        item->setData(Qt::UserRole, topic.id);
    }
    tabNavigation->addTab(lstContents, tr("Contents"));

    auto* index = new QWidget;
    txtKeyword = new QLineEdit(index);
    txtKeyword->setObjectName(QStringLiteral("txtKeyword"));
    txtKeyword->setPlaceholderText(tr("Type the word you are looking for"));
    lstKeywords = new QListWidget(index);
    lstKeywords->setObjectName(QStringLiteral("lstKeywords"));
    auto* indexLayout = new QVBoxLayout(index);
    indexLayout->addWidget(txtKeyword);
    indexLayout->addWidget(lstKeywords);
    tabNavigation->addTab(index, tr("Index"));
    // The Index is searched by typing: the cursor waits in its box.
    connect(tabNavigation, &QTabWidget::currentChanged, this, [this](int tab) {
        // The Index tab is the page widget that holds txtKeyword, so its parent identifies that
        // tab.
        if (tabNavigation->widget(tab) == txtKeyword->parentWidget())
            txtKeyword->setFocus(Qt::OtherFocusReason);
    });

    txtTopic = new QTextBrowser;
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    // Links are not followed by the browser; anchorClicked below turns "#topic-id" links into
    // showTopic calls.
    txtTopic->setOpenLinks(false);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabNavigation);
    splitter->addWidget(txtTopic);
    splitter->setStretchFactor(1, 1);
    // The contents pane shows the longest title whole, beside a topic pane of its own width.
    const int chrome = 2 * lstContents->frameWidth() +
                       lstContents->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // Never narrower than 260 pixels. With a longest title of 300 pixels and a chrome of 40, for
    // example, the pane gets 340.
    const int contentsWidth = qMax(260, lstContents->sizeHintForColumn(0) + chrome);
    splitter->setSizes({contentsWidth, 560});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    // The 580 leaves room for the 560-pixel topic pane plus the layout margins and the splitter
    // handle.
    resize(contentsWidth + 580, 560);

    // An empty filter matches every keyword, so the Index starts with the whole list and its first
    // row current.
    filterKeywords(QString());
    connect(lstContents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toString()); });
    connect(lstContents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toString()); });
    connect(txtKeyword, &QLineEdit::textChanged, this, &HelpViewer::filterKeywords);
    connect(txtKeyword, &QLineEdit::returnPressed, this, &HelpViewer::openKeyword);
    connect(lstKeywords, &QListWidget::itemActivated, this, [this] { openKeyword(); });
    connect(txtTopic, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Only in-document links, with no scheme and a fragment, are handled; links to other
        // schemes do nothing.
        if (url.scheme().isEmpty() && !url.fragment().isEmpty())
            showTopic(url.fragment());
    });
    // Escape closes the window, as in any viewer.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // A file with no topics opens on an empty pane, as when it is loaded only for the built-in
    // help page.
    if (!mFile.topics.isEmpty())
        showTopic(mFile.topics.first().id);
}

void HelpViewer::showTopic(const QString& id) {
    if (id == QLatin1String(kHelpOnHelp)) {
        showHelpOnHelp();
        return;
    }
    const HelpTopic* topic = mFile.topic(id);
    // An unknown id leaves the current topic and selection as they were.
    if (!topic)
        return;
    mCurrentTopic = id;
    txtTopic->setHtml(topic->html);
    // Every row is checked, so if two rows carried the same id the last one would end up selected.
    for (int row = 0; row < lstContents->count(); ++row) {
        if (lstContents->item(row)->data(Qt::UserRole).toString() == id)
            lstContents->setCurrentRow(row);
    }
}

bool HelpViewer::showContext(int context) {
    const HelpTopic* topic = mFile.topicForContext(context);
    if (!topic)
        return false;
    showTopic(topic->id);
    return true;
}

void HelpViewer::showContents() {
    tabNavigation->setCurrentIndex(0);
    lstContents->setFocus();
}

void HelpViewer::showIndex(const QString& keyword) {
    tabNavigation->setCurrentIndex(1);
    txtKeyword->setText(keyword);
    txtKeyword->setFocus();
}

// Does not change the contents selection, since the built-in page has no row there.
void HelpViewer::showHelpOnHelp() {
    mCurrentTopic = QLatin1String(kHelpOnHelp);
    txtTopic->setHtml(QString::fromUtf8(kHelpOnHelpHtml));
}

void HelpViewer::attachTo(QWidget* owner) {
    // The active modal widget wins over the owner, so the window stays above a modal dialog and
    // usable while it runs.
    QWidget* parent = owner ? owner->window() : nullptr;
    if (QWidget* modal = QApplication::activeModalWidget())
        parent = modal;
    // Happens when the viewer itself is the active modal widget; it cannot be its own parent.
    if (parent == this)
        parent = nullptr;
    if (parentWidget() != parent) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        const QRect place = geometry();
        // setParent hides the widget and may move it; the geometry is put back so the window stays
        // where it was.
        setParent(parent, Qt::Window);
        setGeometry(place);
        if (parent)
            parent->installEventFilter(this);
    }
    // Only the first showing places the window; later calls keep wherever the user moved it.
    if (!isVisible() && !mPlaced) {
        placeOnScreen(parent);
        show();
        // Only a shown window has its frame: it must fit on the screen too.
        placeOnScreen(parent);
        mPlaced = true;
    }
    show();
    raise();
    activateWindow();
}

void HelpViewer::placeOnScreen(const QWidget* beside) {
    // The first time: beside the window that asked (centred without one), all of it on the
    // screen, made smaller when the screen is smaller than the window.
    const QRect area = beside ? beside->screen()->availableGeometry() : AvailableScreenArea();
    FitWindowWithin(this, area);
    const QSize outer = FrameRect(this).size();
    const QRect owner = beside ? FrameRect(beside) : QRect();
    // Beside an owner whose frame is at (100, 50) and 900 by 600, the window's corner goes to
    // (400, 150). Without one, on a 1920 by 1080 area at the origin, a frame of 840 by 590 goes to
    // (540, 245).
    const QPoint place =
        beside ? QPoint(owner.left() + owner.width() / 3, owner.top() + owner.height() / 6)
               : QPoint(area.x() + (area.width() - outer.width()) / 2,
                        area.y() + (area.height() - outer.height()) / 2);
    MoveFrameTo(this, PlaceWithin(QRect(place, outer), area));
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    // The owner goes away (a dialog closes): stay open above the window below it.
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        // The owner's own parent, if any, becomes the new owner; otherwise the window becomes
        // top-level.
        QWidget* below = parentWidget()->parentWidget();
        parentWidget()->removeEventFilter(this);
        const QRect place = geometry();
        setParent(below ? below->window() : nullptr, Qt::Window);
        setGeometry(place);
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        // Reparenting hid the window, so it is shown again.
        show();
    }
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::filterKeywords(const QString& text) {
    lstKeywords->clear();
    // mIndex is already sorted, so the filtered list keeps that order.
    for (const auto& [keyword, ids] : mIndex) {
        // Prefix match without regard to case, after trimming spaces: "ED" keeps "editing" and
        // "Edit menu" but not "credit".
        if (!keyword.startsWith(text.trimmed(), Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(keyword, lstKeywords);
        item->setData(Qt::UserRole, ids);
    }
    if (lstKeywords->count() > 0)
        lstKeywords->setCurrentRow(0);
}

void HelpViewer::openKeyword() {
    const QListWidgetItem* item = lstKeywords->currentItem();
    if (!item)
        return;
    const QStringList ids = item->data(Qt::UserRole).toStringList();
    // A keyword listed by several topics opens the first of its ids.
    if (!ids.isEmpty())
        showTopic(ids.first());
}

namespace {

class Viewers : public HelpService {
public:
    bool winHelp(QWidget* owner, const QString& file, unsigned command,
                 const QVariant& data) override {
        // Closes every window still alive and forgets them all; a window already deleted leaves a
        // null pointer, skipped here.
        if (command == HELP_QUIT) {
            for (const QPointer<HelpViewer>& viewer : std::as_const(mViewers)) {
                if (viewer)
                    viewer->close();
            }
            mViewers.clear();
            return true;
        }
        // The absolute path is the map key, so two spellings of the same file share one window.
        const QString path = QFileInfo(file).absoluteFilePath();
        HelpViewer* viewer = mViewers.value(path);
        if (!viewer) {
            const HelpFile help = HelpFile::load(path);
            // The built-in help page needs no file, so that command is the only one that still
            // opens a window when the file is empty or missing.
            if (help.isEmpty() && command != HELP_HELPONHELP)
                return false;
            viewer = new HelpViewer(path, help, owner ? owner->window() : nullptr);
            mViewers.insert(path, viewer);
        }
        switch (command) {
        case HELP_CONTEXT:
            // A context number that the file does not map falls back to the contents list.
            if (!viewer->showContext(data.toInt()))
                viewer->showContents();
            break;
        case HELP_CONTENTS:
        case HELP_FINDER:
            viewer->showContents();
            break;
        case HELP_PARTIALKEY: {
            // Only text data is taken as the search prefix; any other data opens the Index
            // unfiltered.
            const QString key = data.typeId() == QMetaType::QString ? data.toString() : QString();
            viewer->showIndex(key);
            break;
        }
        case HELP_HELPONHELP:
            viewer->showHelpOnHelp();
            break;
        default:
            // A viewer created above for this call stays in the map without being shown.
            return false;
        }
        viewer->attachTo(owner);
        return true;
    }

private:
    QMap<QString, QPointer<HelpViewer>> mViewers;
};

} // namespace

HelpService& HelpViewerService() {
    // One service for the whole program, created on the first call.
    static Viewers viewers;
    return viewers;
}
