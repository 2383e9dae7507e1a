/*
 * Gives the catalogue tree's label editor a line edit that refuses zero characters. It passes the
 * edited text to the handler through a queued call instead of writing it into the model.
 */
#include "explorer/label_edit_delegate.h"

#include "platform/ui/zero_free_text.h"

#include <QLineEdit>
#include <QMetaProperty>

LabelEditDelegate::LabelEditDelegate(Finished finished, QObject* parent)
    : QStyledItemDelegate(parent)
    , mFinished(std::move(finished)) {}

QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        DropZeroCharacters(box);
    return editor;
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    // Reads the editor's user property, which is the text for a line edit, so an editor of another
    // type still yields its value.
    const QString text = editor->metaObject()->userProperty().read(editor).toString();
    // A persistent index follows the node if rows move or are rebuilt before the queued call runs.
    const QPersistentModelIndex node(index);
    QMetaObject::invokeMethod(
        const_cast<LabelEditDelegate*>(this), [this, node, text] { mFinished(node, text); },
        Qt::QueuedConnection);
}
