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

// The font a font dialog shows for Font: its stand-in face at its size in points.
QFont ToDialogQFont(const TFont& Font);

// The font a font dialog chose, as Base changed by it: face, size in points and style bits
// are the dialog's; colour and character set stay Base's. A face that is Base's stand-in
// keeps Base's own name, so confirming the dialog unchanged changes nothing.
TFont FromDialogQFont(const QFont& Chosen, const TFont& Base);

// The text metrics of Font drawn as M measures it. The Windows faces we stand in for have
// no internal leading, so a negative height there is the whole cell; the stand-in's cell is
// cut to it (the few pixels below the descent that are cut are empty in practice).
TTextMetric FontTextMetrics(const TFont& Font, const QFontMetrics& M);

// The fixed colour a TColor stands for (system colours resolved).
QColor ToQColor(TColor Color);
