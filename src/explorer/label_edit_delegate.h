#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

// The catalogue tree's in-place label editor. It never writes the edited text into the item:
// it hands the text to a handler once the editor has closed, so the handler's message boxes
// and tree rebuild cannot reach the editor. The handler decides what the label shows.
class LabelEditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using Finished = std::function<void(const QPersistentModelIndex& node, const QString& text)>;

    LabelEditDelegate(Finished finished, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Finished mFinished;
};
