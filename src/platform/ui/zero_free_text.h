#pragma once

#include <QString>

class QLineEdit;

// Some programs leave zero characters in the text they copy. A box takes everything else of such
// a text: the catalogue stores what a box holds, and nothing shows a zero.
QString WithoutZeroCharacters(QString text);

// Has box drop every zero character that comes into it, pasted, dropped or inserted.
void DropZeroCharacters(QLineEdit* box);
