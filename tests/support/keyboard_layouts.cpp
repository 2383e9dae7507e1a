#include "support/keyboard_layouts.h"

#include <QTest>

KeyboardLayout KeyboardLayout::us() {
    return {QString(), "us"};
}

KeyboardLayout KeyboardLayout::fr() {
    return {QStringLiteral("0123456789/."), "fr"};
}

KeyboardLayout KeyboardLayout::es() {
    return {QStringLiteral("/"), "es"};
}

KeyboardLayout KeyboardLayout::it() {
    return {QStringLiteral("/"), "it"};
}

KeyboardLayout KeyboardLayout::de() {
    return {QStringLiteral("/"), "de"};
}

KeyboardLayout KeyboardLayout::withKeypadDigits() const {
    KeyboardLayout layout = *this;
    layout.keypadDigits = true;
    layout.name += ", keypad digits";
    return layout;
}

KeyboardLayout KeyboardLayout::withCapsLockFirst() const {
    KeyboardLayout layout = *this;
    layout.capsLockFirst = true;
    layout.name += ", Caps Lock pressed first";
    return layout;
}

namespace {

Qt::Key keyOf(QChar c) {
    if (c.isDigit())
        return Qt::Key(Qt::Key_0 + c.digitValue());
    if (c.isLetter() && c.unicode() < 128)
        return Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
    switch (c.unicode()) {
    case u'/':
        return Qt::Key_Slash;
    case u'-':
        return Qt::Key_Minus;
    case u'.':
        return Qt::Key_Period;
    case u' ':
        return Qt::Key_Space;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

void KeyboardLayout::type(QWidget* widget, const QString& text) const {
    if (capsLockFirst)
        QTest::keyClick(widget, Qt::Key_CapsLock);
    for (const QChar c : text) {
        Qt::KeyboardModifiers modifiers;
        // The keypad types its digits without Shift on every layout.
        if (keypadDigits && c.isDigit())
            modifiers |= Qt::KeypadModifier;
        else if (shifted.contains(c) || c.isUpper())
            modifiers |= Qt::ShiftModifier;
        QTest::sendKeyEvent(QTest::Click, widget, keyOf(c), QString(c), modifiers);
    }
}
