#pragma once

#include <QString>

class QLineEdit;

// Some programs leave zero characters in the text they copy. A box takes everything else of such
// a text: the catalogue stores what a box holds, and nothing shows a zero.
QString WithoutZeroCharacters(QString text);

// Puts text into box over its selection as a paste does, as one step that Ctrl+Z undoes, its zero
// characters dropped before the box's length limit takes what fits.
void PasteInto(QLineEdit* box, const QString& text);

// Has box drop every zero character that comes into it: pasted with the keyboard, the context
// menu or the middle button, dropped, or inserted otherwise. The box's context menu is its
// standard one only while its context-menu policy is the default; a box that refuses context
// menus, or whose window shows its own, gets none from here.
void DropZeroCharacters(QLineEdit* box);
