#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A pair of arrow buttons attached to a text box: the box shows the value, which the arrows
// step within a minimum and a maximum.
class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QLineEdit* buddy, QWidget* parent = nullptr);

    int Min() const { return mMin; }
    int Max() const { return mMax; }
    int Value() const { return mValue; }
    void setMin(int value);
    void setMax(int value);
    // Writes the value, kept within the range, into the attached box.
    void setValue(int value);

    QToolButton* upButton() const { return mUp; }
    QToolButton* downButton() const { return mDown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The arrow keys in the attached box step the value, as the arrows do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* mBuddy;
    QToolButton* mUp;
    QToolButton* mDown;
    int mMin = 0;
    int mMax = 10;
    int mValue = 0;
};
