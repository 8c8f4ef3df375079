#pragma once

#include "panels/TerminalSettings.h"

#include <QByteArray>
#include <QString>

// "Ulvo.stp", the terminal's settings file: the 37 items of TerminalSettings in archive form.
class UlvoStp
{
public:
    static constexpr const char* kFileName = "Ulvo.stp";
    static constexpr int kItemCount = 37;

    // The record as a new file holds it.
    static TerminalSettings Defaults();
    // The 37 items in file order.
    static QByteArray Encode(const TerminalSettings& s);
    // Reads as far as the bytes go: items that are missing or damaged keep the defaults, except
    // the two TCP texts, which keep what `record` held. `complete` says whether all 37 were read.
    static TerminalSettings Decode(const QByteArray& bytes, const TerminalSettings& record,
                                   bool* complete = nullptr);

    enum class LoadResult
    {
        Read,
        Created,
        CreateFailed // the record then holds the defaults
    };
    // Reads the file into the record, or creates it with the defaults when it is missing.
    static LoadResult LoadOrCreate(TerminalSettings& record, const QString& path = kFileName);
    // Replaces an existing file whole; a missing file is not created. False when nothing was written.
    static bool Save(const TerminalSettings& record, const QString& path = kFileName);
};
