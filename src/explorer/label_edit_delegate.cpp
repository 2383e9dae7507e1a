#include "explorer/label_edit_delegate.h"

#include <QMetaProperty>

LabelEditDelegate::LabelEditDelegate(Finished finished, QObject* parent)
    : QStyledItemDelegate(parent)
    , mFinished(std::move(finished)) {}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    const QString text = editor->metaObject()->userProperty().read(editor).toString();
    const QPersistentModelIndex node(index);
    QMetaObject::invokeMethod(
        const_cast<LabelEditDelegate*>(this), [this, node, text] { mFinished(node, text); },
        Qt::QueuedConnection);
}
