#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn by the program itself: its icon (a filing cabinet), the
// splash picture and the exit picture.
QIcon ProgramIcon();
QPixmap ProgramIconPixmap(int size);
QPixmap SplashPicture(int width, int height);
QPixmap ExitPicture(int width, int height);
