#pragma once

#include <QString>

// The controllers show the degree sign as TAB in function texts and as byte 0xF8 (the
// degree sign of their own character set) in screens and reply payloads.
class DegreeSign
{
public:
    static constexpr quint8 ControllerByte = 0xF8;
    static constexpr quint8 Byte = 0xB0; // the degree sign of code page 1252

    // A copy with every TAB replaced by the degree sign.
    static QString TabToDegree(const QString& text);
    // Replaces the controller's degree byte among the first `limit` of `count` bytes.
    static void fromControllerBytes(quint8* bytes, qsizetype count, qsizetype limit);
    // The same on text already read as code page 1252, where 0xF8 became U+00F8.
    static void fromControllerText(QString& text, qsizetype limit);
};
