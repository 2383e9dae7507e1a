#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Types text into a widget as a real keyboard of a layout sends it: a press of Shift before each
// character that the layout types with Shift, and its release after; the keypad's keys for digits
// where asked; and a press and release of Caps Lock first where asked. None of these extra keys
// carries text, as none does on a real keyboard.
struct KeyboardLayout {
    // The characters this layout types with Shift, of those a date is typed with.
    QString shifted;
    QByteArray name;
    bool keypadDigits = false;
    bool capsLockFirst = false;

    static KeyboardLayout us();
    // French AZERTY: every digit, "/" and "." need Shift.
    static KeyboardLayout fr();
    // Spanish, Italian, German: "/" is Shift+7.
    static KeyboardLayout es();
    static KeyboardLayout it();
    static KeyboardLayout de();

    KeyboardLayout withKeypadDigits() const;
    KeyboardLayout withCapsLockFirst() const;

    void type(QWidget* widget, const QString& text) const;
};
