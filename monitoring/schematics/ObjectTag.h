#pragma once

#include <QString>
#include <array>

// The configuration text of a schematic drawing object: lines "NN: value" ended by CR LF, read
// by position (the n-th line holding a colon is line n), 50 slots in memory.
class ObjectTag
{
public:
    static constexpr int kSlots = 50;
    // Tags written by the settings dialog and page generation end after line 48.
    static constexpr int kWrittenLines = 49;
    using Slots = std::array<QString, kSlots>;

    // Line numbers of the lines the program reads or writes itself.
    enum Line
    {
        VersionLine = 0,
        KindLine = 1,
        FieldTypeLine = 2,
        SetpointTypeLine = 3,
        NameLine = 4,
        RangeLine = 5,
        AddressLine = 6,
        DescriptionLine = 10,
        NormalColourLine = 28,
        ZoomTargetLine = 33,
        SubgroupParameterLine = 35,
        SubsystemParameterLine = 36,
    };

    // The default tag: what an object gets before its settings are given. kind is the
    // two-digit object kind of line 01 ("00" text, "01" line, "02" figure, "03" group).
    static Slots DefaultSlots(const QString& versionStamp, const QString& kind);

    // Fills the slots the text reaches; the others keep what the caller put in them.
    static bool ParseObjectTag(const QString& text, Slots& tagLines);
    // Lines 00 to lineCount-1, each "%02d: %s\r\n"; a CR or LF inside a value becomes a blank,
    // since it would shift every later line.
    static QString FormatObjectTag(const Slots& tagLines, int lineCount = kSlots);
    static QString CleanValue(const QString& value);

    // Fills "??" placeholders from the page parameters (below 1: none), checks the address and
    // turns its separator into ':' with the field mask it stands for (4, 8 or 12).
    static bool ResolveTagAddress(QString& address, int& fieldMask, int subsystemParam,
                                  int subgroupParam);
};
