// Turns our font descriptions and colours into the QFont and QColor that draw them.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <string>

#include "platform/control.h"
#include "platform/graphics.h"

// A face name as the settings and the forms store it (CP932 bytes, or UTF-8) in Unicode.
QString FaceNameToQString(const std::string& Name);

// The installed family that stands in for a Windows face name ("FixedSys" and the
// Japanese gothic faces have none of their own here); other names come back unchanged.
QString SubstituteFaceName(const QString& Face);

// The QFont of Font: substituted face, pixel height, style bits. A negative height is the
// character height, a positive one the whole cell height including internal leading.
QFont ToQFont(const TFont& Font);

// The text metrics of Font drawn as M measures it. The Windows faces we stand in for have
// no internal leading, so a negative height there is the whole cell; the stand-in's cell is
// cut to it (the few pixels below the descent that are cut are empty in practice).
TTextMetric FontTextMetrics(const TFont& Font, const QFontMetrics& M);

// The fixed colour a TColor stands for (system colours resolved).
QColor ToQColor(TColor Color);
