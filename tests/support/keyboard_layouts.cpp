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

// The key of a character; a character outside the Basic Multilingual Plane has no key of its own.
Qt::Key keyOf(char32_t c) {
    if (c > 0xFFFF)
        return Qt::Key_unknown;
    if (QChar::isDigit(c))
        return Qt::Key(Qt::Key_0 + QChar::digitValue(c));
    if (QChar::isLetter(c) && c < 128)
        return Qt::Key(Qt::Key_A + (QChar::toUpper(c) - U'A'));
    switch (c) {
    case U'/':
        return Qt::Key_Slash;
    case U'-':
        return Qt::Key_Minus;
    case U'.':
        return Qt::Key_Period;
    case U' ':
        return Qt::Key_Space;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

void KeyboardLayout::type(QWidget* widget, const QString& text) const {
    if (capsLockFirst)
        QTest::keyClick(widget, Qt::Key_CapsLock);
    // One key a character, also one that takes two UTF-16 units.
    for (const char32_t c : text.toUcs4()) {
        const QString written = QString::fromUcs4(&c, 1);
        Qt::KeyboardModifiers modifiers;
        // The keypad types its digits without Shift on every layout.
        if (keypadDigits && QChar::isDigit(c))
            modifiers |= Qt::KeypadModifier;
        else if (shifted.contains(written) || QChar::isUpper(c))
            modifiers |= Qt::ShiftModifier;
        QTest::sendKeyEvent(QTest::Click, widget, keyOf(c), written, modifiers);
    }
}
