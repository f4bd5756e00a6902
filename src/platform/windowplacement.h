#pragma once
// Window positions: centring, and offsets given in twips (1/1440 inch).
#include <QPoint>

class QWidget;

int TwipsToPixelsX(const QWidget* widget, int twips);
int TwipsToPixelsY(const QWidget* widget, int twips);
// Centres a window on its screen unless it is minimized.
void CentreWindow(QWidget* window);
// Moves `window` to the given offset in twips from the top-left corner of
// `anchor`, kept on the screen.
void PlaceAtTwips(QWidget* window, const QWidget* anchor, int rightTwips, int downTwips);
