#pragma once
#include <QFont>

namespace tesselo {

// The font of the figures the commands draw: DejaVu Sans at 9 points, from the font file
// itself when the system has it, so that a figure's text looks the same on every machine.
// Needs a QGuiApplication.
QFont PictureFont();

}  // namespace tesselo
